#!/usr/bin/env python3
"""The case runner's merge patch, patch headers, input files, waits file, clock, --bless rewriting, paths and
time limits, without the program (a shell stand-in where a step must run)."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run_case  # noqa: E402

MACHINE = {"library": {"listStatus": 0}, "controllers": [{"id": 0, "drives": [{"d": 8}, {"d": 9}]}],
           "faults": []}

MERGE_CASES = [
    ("member replaced", {"library": {"listStatus": 5}},
     {"library": {"listStatus": 5}, "controllers": MACHINE["controllers"], "faults": []}),
    ("member removed", {"library": None}, {"controllers": MACHINE["controllers"], "faults": []}),
    ("array replaced", {"faults": [{"status": 256}]},
     {**MACHINE, "faults": [{"status": 256}]}),
    ("array element patched", {"controllers": {"0": {"drives": {"1": {"p": 1}}}}},
     {**MACHINE, "controllers": [{"id": 0, "drives": [{"d": 8}, {"d": 9, "p": 1}]}]}),
    ("array element appended", {"controllers": {"1": {"id": 1}}},
     {**MACHINE, "controllers": MACHINE["controllers"] + [{"id": 1}]}),
    ("array elements removed", {"controllers": {"0": {"drives": {"0": None, "1": None}}}},
     {**MACHINE, "controllers": [{"id": 0, "drives": []}]}),
    ("object replaces an array when its members are names", {"faults": {"a": 1}},
     {**MACHINE, "faults": {"a": 1}}),
    ("empty object leaves an array", {"faults": {}}, {**MACHINE, "faults": {}}),
]


def step(expect, code=0):
    s = run_case.Step([], 1)
    s.expect = expect
    s.code = code
    return s


BLESS_CASES = [
    ("changed literal", [("lit", "a"), ("lit", "b")], ["a", "c"], ["> a", "> c"]),
    ("regex that still matches stays",
     [("re", r"Time \d+"), ("lit", "x")], ["Time 42", "y"], [r"~ Time \d+", "> y"]),
    ("regex that no longer matches", [("re", r"\d+")], ["none"], ["> none"]),
    ("line inserted and removed", [("lit", "a"), ("lit", "gone"), ("lit", "c")], ["a", "new", "c"],
     ["> a", "> new", "> c"]),
    ("empty lines", [], ["", "a", ""], [">", "> a", ">"]),
    ("output gone", [("lit", "a")], [], []),
]


class MergePatchTest(unittest.TestCase):
    def test_cases(self):
        for name, patch, expected in MERGE_CASES:
            with self.subTest(name):
                self.assertEqual(run_case.merge_patch(MACHINE, patch), expected)

    def test_index_past_the_end(self):
        with self.assertRaises(ValueError):
            run_case.merge_patch(MACHINE, {"controllers": {"2": {"id": 2}}})

    def test_target_is_not_changed(self):
        before = repr(MACHINE)
        run_case.merge_patch(MACHINE, {"controllers": {"0": {"drives": {"0": None}}}})
        self.assertEqual(repr(MACHINE), before)


class CaseFileTest(unittest.TestCase):
    def write(self, text):
        fd, path = tempfile.mkstemp(suffix=".case")
        with os.fdopen(fd, "w") as f:
            f.write(text)
        self.addCleanup(os.unlink, path)
        return path

    def test_patch_over_several_lines(self):
        path = self.write('patch: {"library":\n   {"listStatus": 5},\n "faults": []}\npatch: {"x": 1}\n'
                          "$ -AdpCount\n> a\n? 0\n")
        header, steps = run_case.parse_case(path)
        self.assertEqual(header["patches"], [{"library": {"listStatus": 5}, "faults": []}, {"x": 1}])
        self.assertEqual(len(steps), 1)

    def test_input_files(self):
        path = self.write("file: a.txt\n| KEY=1\n|\n| # x\nfile: b.txt\n$ -A\n? 0\n")
        header, _ = run_case.parse_case(path)
        self.assertEqual(header["files"], {"a.txt": "KEY=1\n\n# x\n", "b.txt": ""})

    def test_input_file_name_stays_in_the_case_directory(self):
        for name in ("../x", "d/x", ".hidden", ""):
            with self.subTest(name):
                with self.assertRaises(SystemExit):
                    run_case.parse_case(self.write(f"file: {name}\n$ -A\n? 0\n"))

    def test_waits_file(self):
        header, _ = run_case.parse_case(self.write("sleeps: waits\n$ -A\n? 0\n"))
        self.assertEqual(header["sleeps"], "waits")
        header, _ = run_case.parse_case(self.write("$ -A\n? 0\n"))
        self.assertIsNone(header["sleeps"], "without the header the waits are real")
        for name in ("../x", "d/x", ".hidden", ""):
            with self.subTest(name):
                with self.assertRaises(SystemExit):
                    run_case.parse_case(self.write(f"sleeps: {name}\n$ -A\n? 0\n"))

    def test_clock(self):
        for text, seconds in [("2040-03-15 10:20:30", 2215419630), ("1970-01-01 00:00:00", 0),
                              ("2215419630", 2215419630), ("-1", -1), ("  2038-01-19 03:14:08 ", 2 ** 31)]:
            with self.subTest(text):
                header, _ = run_case.parse_case(self.write(f"clock:{text}\n$ -A\n? 0\n"))
                self.assertEqual(header["clock"], seconds)
        header, _ = run_case.parse_case(self.write("$ -A\n? 0\n"))
        self.assertIsNone(header["clock"], "without the header the clock is the real one")
        for text in ("", "2040-03-15", "2040-02-30 00:00:00", "10:20:30", "1e9", "2040-03-15T10:20:30"):
            with self.subTest(text):
                with self.assertRaises(SystemExit):
                    run_case.parse_case(self.write(f"clock: {text}\n$ -A\n? 0\n"))

    def test_output_files(self):
        path = self.write("$ -A\n> out\n@ ev.txt\n= one\n=\n= two\n@size QRAEC.dat 98304\n? 0\n")
        _, steps = run_case.parse_case(path)
        self.assertEqual(steps[0].files, {"ev.txt": "one\n\ntwo\n"})
        self.assertEqual(steps[0].sizes, {"QRAEC.dat": 98304})
        self.assertEqual(steps[0].expect, [("lit", "out")])
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        work = holder.name
        with open(os.path.join(work, "ev.txt"), "w") as f:
            f.write("one\n\ntwo")
        errors = run_case.check_files(steps[0], work)
        self.assertEqual(len(errors), 2, errors)
        self.assertIn("ev.txt differs", errors[0])
        self.assertIn("QRAEC.dat holds None bytes", errors[1])

    def test_output_file_patterns(self):
        path = self.write("$ -A\n@ Karvo.log\n=~ \\d+ start\n= end\n? 0\n")
        _, steps = run_case.parse_case(path)
        self.assertEqual(steps[0].file_lines, {"Karvo.log": [("re", r"\d+ start"), ("lit", "end")]})
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        for text, errors in [("12 start\nend\n", 0), ("x start\nend\n", 1), ("12 start\nend", 1),
                             ("12 start\nend\nmore\n", 1), ("12 start\n", 1)]:
            with self.subTest(text):
                with open(os.path.join(holder.name, "Karvo.log"), "w") as f:
                    f.write(text)
                self.assertEqual(len(run_case.check_files(steps[0], holder.name)), errors)

    def test_absent_files(self):
        _, steps = run_case.parse_case(self.write("$ -A\n@absent S.txt\n@absent dir\n? 0\n"))
        self.assertEqual(steps[0].absent, ["S.txt", "dir"])
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        self.assertEqual(run_case.check_files(steps[0], holder.name), [])
        os.mkdir(os.path.join(holder.name, "dir"))
        os.symlink("nowhere", os.path.join(holder.name, "S.txt"))
        errors = run_case.check_files(steps[0], holder.name)
        self.assertEqual(len(errors), 2, errors)
        self.assertIn("S.txt is there", errors[0])

    def test_file_size_limit(self):
        _, steps = run_case.parse_case(self.write("$ -A\n%fsize 2048\n? 0\n$ -B\n? 0\n"))
        self.assertEqual([s.fsize for s in steps], [2048, None])
        self.assertIsNone(run_case.limited(steps[1]), "a step without the line runs unlimited")
        import subprocess
        p = subprocess.run([sys.executable, "-c", "import resource\n"
                            "print(resource.getrlimit(resource.RLIMIT_FSIZE)[0])"],
                           stdout=subprocess.PIPE, preexec_fn=run_case.limited(steps[0]), check=True)
        self.assertEqual(p.stdout.strip(), b"2048")

    def test_unfinished_patch(self):
        path = self.write('patch: {"library": {\n$ -AdpCount\n? 0\n')
        with self.assertRaises(SystemExit):
            run_case.parse_case(path)

    def test_bless_keeps_everything_but_the_expectations(self):
        text = ("# comment\npatch: {}\nclock: 2040-03-15 10:20:30\n\n"
                "$ -A\n< input\n~ T\\d\n# inside\n> old\n%noeol\n? 1\n\n$ -B\n%any\n? 0\n\n$ -C\n? 0\n")
        path = self.write(text)
        _, steps = run_case.parse_case(path)
        run_case.bless(path, [(steps[0], "T5\nnew\nmore", 2), (steps[1], "whatever\n", 0),
                              (steps[2], "now\n", 0)])
        with open(path) as f:
            self.assertEqual(f.read(), "# comment\npatch: {}\nclock: 2040-03-15 10:20:30\n\n"
                             "$ -A\n< input\n~ T\\d\n> new\n> more\n# inside\n%noeol\n? 2\n\n"
                             "$ -B\n%any\n? 0\n\n$ -C\n> now\n? 0\n")


class BlessTest(unittest.TestCase):
    def test_cases(self):
        for name, expect, got, block in BLESS_CASES:
            with self.subTest(name):
                self.assertEqual(run_case.blessed_block(step(expect), got), block)


class PathsTest(unittest.TestCase):
    """The steps run in the case's own directory: paths given relative to the caller's must still work."""

    def setUp(self):
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        self.dir = os.path.realpath(holder.name)
        self.addCleanup(os.chdir, os.getcwd())
        os.chdir(self.dir)

    def test_defaults_and_relative_paths(self):
        import argparse
        top = os.path.dirname(os.path.dirname(HERE))
        opts = run_case.resolve(argparse.Namespace(binary=None, sleep_stub=None, clock_stub=None,
                                                   case="c/x.case"))
        self.assertEqual(opts.binary, os.path.join(top, "build", "arcocli"))
        self.assertEqual(opts.sleep_stub, os.path.join(top, "build", "e2e", "libe2e_sleep_stub.so"))
        self.assertEqual(opts.clock_stub, os.path.join(top, "build", "e2e", "libe2e_clock_stub.so"))
        self.assertEqual(opts.case, os.path.join(self.dir, "c", "x.case"))
        opts = run_case.resolve(argparse.Namespace(binary="b/prog", sleep_stub="s.so", clock_stub="c.so",
                                                   case="/x.case"))
        self.assertEqual((opts.binary, opts.sleep_stub, opts.clock_stub, opts.case),
                         (os.path.join(self.dir, "b", "prog"), os.path.join(self.dir, "s.so"),
                          os.path.join(self.dir, "c.so"), "/x.case"))
        opts = run_case.resolve(argparse.Namespace(binary="b/prog", sleep_stub=None, clock_stub=None,
                                                   case="x.case"))
        self.assertEqual(opts.sleep_stub, os.path.join(self.dir, "b", "e2e", "libe2e_sleep_stub.so"))
        self.assertEqual(opts.clock_stub, os.path.join(self.dir, "b", "e2e", "libe2e_clock_stub.so"))

    def test_time_limit_takes_the_scale_of_the_programs_build(self):
        """ctest's ARCO_TIME_SCALE; run by hand, the file time-scale beside the program; without either,
        or with one that is no scale, an error that names what is missing."""
        from unittest import mock
        os.mkdir("b")
        scale_file = os.path.join(self.dir, "b", "time-scale")
        with mock.patch.dict(os.environ):
            os.environ.pop("ARCO_TIME_SCALE", None)
            for text in (None, "0\n", "x\n"):
                with self.subTest(file=text):
                    if text is not None:
                        with open("b/time-scale", "w") as f:
                            f.write(text)
                    with self.assertRaises(RuntimeError) as raised:
                        run_case.time_limit(10, "b/prog")
                    self.assertIn("ARCO_TIME_SCALE is not set", str(raised.exception))
                    self.assertIn(scale_file, str(raised.exception))
            with open("b/time-scale", "w") as f:
                f.write("30\n")
            self.assertEqual(run_case.time_limit(10, "b/prog"), 300)
            os.environ["ARCO_TIME_SCALE"] = "3"
            self.assertEqual(run_case.time_limit(10, "b/prog"), 30)
            os.environ["ARCO_TIME_SCALE"] = "three"
            with self.assertRaisesRegex(RuntimeError, "ARCO_TIME_SCALE is 'three'"):
                run_case.time_limit(10, "b/prog")

    def run_runner(self, *args):
        import subprocess
        return subprocess.run([sys.executable, os.path.join(HERE, "run_case.py")] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)

    def program(self, script):
        """bin/prog, a shell script, with the time-scale file its build would write beside it."""
        os.mkdir("bin")
        with open("bin/prog", "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod("bin/prog", 0o755)
        with open("bin/time-scale", "w") as f:
            f.write("1\n")

    def test_run_and_bless_by_relative_paths(self):
        self.program('echo "$@"\n')
        os.mkdir("cases")
        with open("cases/x.case", "w") as f:
            f.write("$ a b\n> a c\n? 0\n")
        p = self.run_runner("--binary", "bin/prog", "cases/x.case")
        self.assertEqual(p.returncode, 1, p.stdout)
        self.assertIn("line 1: $ a b", p.stdout)
        p = self.run_runner("--binary", "bin/prog", "--bless", "cases/x.case")
        self.assertIn("blessed", p.stdout)
        with open("cases/x.case") as f:
            self.assertEqual(f.read(), "$ a b\n> a b\n? 0\n")
        p = self.run_runner("--binary", "bin/prog", "cases/x.case")
        self.assertEqual(p.returncode, 0, p.stdout)

    def test_stand_ins_preloaded(self):
        """Each header preloads its stand-in, both headers both; the program here only shows what it was
        given (the empty files are no libraries, so the loader skips them with a word on stderr)."""
        self.program('echo "[$LD_PRELOAD] [$E2E_CLOCK] [${E2E_SLEEP_LOG##*/}]"\n')
        for name in ("s.so", "c.so"):
            open(name, "w").close()
        s, c = os.path.join(self.dir, "s.so"), os.path.join(self.dir, "c.so")
        for header, line in [("", "[] [] []"), ("sleeps: waits\n", f"[{s}] [] [waits]"),
                             ("clock: 2040-03-15 10:20:30\n", f"[{c}] [2215419630] []"),
                             ("sleeps: waits\nclock: 0\n", f"[{s}:{c}] [0] [waits]")]:
            with self.subTest(header):
                with open("x.case", "w") as f:
                    f.write(f"{header}$ a\n> {line}\n? 0\n")
                p = self.run_runner("--binary", "bin/prog", "--sleep-stub", "s.so", "--clock-stub", "c.so",
                                    "x.case")
                self.assertEqual(p.returncode, 0, p.stdout)
        with open("x.case", "w") as f:
            f.write("clock: 0\n$ a\n? 0\n")
        p = self.run_runner("--binary", "bin/prog", "--clock-stub", "none.so", "x.case")
        self.assertEqual((p.returncode, p.stdout.strip()),
                         (1, f"{self.dir}/x.case: no stand-in for the clock at {self.dir}/none.so"))

    def test_missing_program_or_case(self):
        with open("x.case", "w") as f:
            f.write("$ a\n? 0\n")
        p = self.run_runner("--binary", "nowhere", "x.case")
        self.assertEqual((p.returncode, p.stdout.strip()),
                         (1, f"{self.dir}/x.case: no program at {self.dir}/nowhere"))
        p = self.run_runner("--binary", "nowhere", "y.case")
        self.assertEqual((p.returncode, p.stdout.strip()), (1, f"no case file {self.dir}/y.case"))


if __name__ == "__main__":
    unittest.main()
