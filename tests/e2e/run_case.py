#!/usr/bin/env python3
"""Runs one end-to-end case file against the real program and the simulator.

A case file is a header followed by steps; all steps share one simulator state, so a sequence of
commands behaves like one machine.

Header lines (before the first step):
    # comment
    state: NAME.json         start from tests/e2e/fixtures/NAME.json instead of the default machine
                             (tests/e2e/fixtures/default-machine.json, the simulator's built-in one);
                             when only NAME.patch.json is there, the state is that patch on the
                             default machine (fixtures shared by several cases and unit tests)
    patch: {JSON}            a merge patch applied to the state; the JSON may go on over the next
                             lines until it is complete
    patch: NAME.json         the merge patch in tests/e2e/fixtures/NAME.json
    env: NAME=VALUE          extra environment for every step
    file: NAME               an input file NAME (a plain name) in the case's directory, its lines
    | TEXT                   given by the "| " lines that follow ("|" alone: an empty line)
    allow-refused            the simulator's trace may hold refused frames
    sleeps: NAME             the program's waits take no time (sleep(3) from --sleep-stub, preloaded):
                             each is appended to the file NAME as its seconds, one a line, for an
                             "@ NAME" check to count
    clock: DATE              the wall clock stands still at DATE, "YYYY-MM-DD HH:MM:SS" in UTC or
                             a number of seconds since the epoch (the stand-in from --clock-stub,
                             preloaded; with "sleeps:" both are): time, gettimeofday and
                             clock_gettime of the realtime clocks read it, in the entries of a 32-bit
                             time_t (past 2038 they fail with EOVERFLOW, as the C library's do) and
                             of a 64-bit one; the program shows it in the zone of TZ (UTC unless an
                             "env: TZ=..." says otherwise)
Patches apply in their order. A merge patch is RFC 7386 (an object merges member by member, null
removes a member, anything else replaces the value), with one addition for arrays: an object whose
members are all decimal indices patches an array element by element; index N of an array of N
elements appends, and null removes the element. Example: the second drive of the first controller
spun down, and one more fault:
    patch: {"controllers": {"0": {"drives": {"1": {"powerState": 1}}}},
            "faults": [{"opcode": "0x01010000", "status": 256}]}

A step:
    $ ARGS                   the program's arguments, split like a POSIX shell would
    < TEXT                   a line of standard input (default: none, standard input is empty)
    > TEXT                   an expected line of standard output (">" alone: an empty line)
    ~ REGEX                  an expected line matching REGEX (Python re, whole line)
    %noeol                   the output's last line has no newline
    %json                    the standard output must parse as one JSON document
    %any                     skip the output comparison of this step
    %fsize BYTES             the step runs with its file-size limit at BYTES (SIGXFSZ ignored, so a
                             write past it fails with EFBIG instead of ending the program)
    @ NAME                   the file NAME (in the case's directory) must hold, after the step, exactly
    = TEXT                   the "= " lines that follow ("=" alone: an empty line; %noeol does not apply)
    =~ REGEX                 among them, a line of the file matching REGEX (Python re, whole line)
    @size NAME BYTES         the file NAME must hold that many bytes after the step
    @absent NAME             there must be no file (of any kind) named NAME after the step
    ? CODE                   the expected exit code; ends the step

Each case runs in its own temporary directory, which is the working directory of every step, so the
logs and the console copy file stay apart. Set KEEP_E2E=1 to keep the directory.

After a deliberate change of output, --bless rewrites the case file with what the program now prints:
"> " lines and "? CODE" lines take the actual output and exit code; "~ REGEX" lines that still match
stay as they are, and so do the header, the comments, the input and the "%" directives. Read the diff
before committing it. scripts/bless.sh CASE... blesses cases with the program of build/.

Paths are taken from the working directory of the call; the program defaults to build/arcocli of this
tree.
"""
import argparse
import calendar
import difflib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
DEFAULT_MACHINE = os.path.join(FIXTURES, "default-machine.json")
DEFAULT_BINARY = os.path.join(os.path.dirname(os.path.dirname(HERE)), "build", "arcocli")


def merge_patch(target, patch):
    """RFC 7386 merge patch, plus element patches of arrays by index (see the file's header)."""
    if not isinstance(patch, dict):
        return patch
    if isinstance(target, list) and patch and all(k.isdigit() for k in patch):
        out = list(target)
        removed = []
        for key in sorted(patch, key=int):
            i, value = int(key), patch[key]
            if value is None:
                removed.append(i)
            elif i < len(out):
                out[i] = merge_patch(out[i], value)
            elif i == len(out):
                out.append(merge_patch(None, value))
            else:
                raise ValueError(f"index {i} is past the end of an array of {len(out)}")
        for i in sorted(removed, reverse=True):
            if i >= len(out):
                raise ValueError(f"index {i} to remove is past the end of an array of {len(out)}")
            del out[i]
        return out
    out = dict(target) if isinstance(target, dict) else {}
    for key, value in patch.items():
        if value is None:
            out.pop(key, None)
        else:
            out[key] = merge_patch(out.get(key), value)
    return out


def time_scale(binary=None):
    """How much longer than the release build on an idle machine a test's run may take: ARCO_TIME_SCALE,
    which ctest sets for the build (its sanitizer build's slowness, and room for a machine shared with
    other work); run by hand, the build's own (build_scale). Without either, an error that names both."""
    set_scale = os.environ.get("ARCO_TIME_SCALE")
    if not set_scale:
        return build_scale(binary, "ARCO_TIME_SCALE is not set, and ")
    scale = scale_of(set_scale)
    if not scale:
        raise RuntimeError(f"ARCO_TIME_SCALE is {set_scale!r}, not a whole number above 0")
    return scale


def build_scale(binary=None, why=""):
    """The time scale of the program's build: the number in the file time-scale beside it; an error
    that names the file, after why, when it is missing or holds no scale."""
    path = os.path.join(os.path.dirname(os.path.abspath(binary or DEFAULT_BINARY)), "time-scale")
    try:
        with open(path) as f:
            scale = scale_of(f.read())
    except OSError:
        scale = None
    if not scale:
        raise RuntimeError(f"no time scale: {why}{path} is missing or holds no whole number above 0")
    return scale


def scale_of(text):
    """The scale a text gives, a whole number above 0 (space around it aside); else None."""
    text = text.strip()
    return int(text) if text.isascii() and text.isdigit() and int(text) > 0 else None


def time_limit(seconds, binary=None):
    """A time limit, which catches a hang and not a slow machine: seconds, what the release build takes
    at the most on an idle machine, times the time scale of the program's build."""
    return seconds * time_scale(binary)


def clock_seconds(text):
    """The seconds since the epoch of a "clock:" header's value, or None when it is neither form."""
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    try:
        return calendar.timegm(time.strptime(text, "%Y-%m-%d %H:%M:%S"))
    except ValueError:
        return None


OPCODES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "src", "wire", "FwOpcodes.def")


def opcode(name):
    """The number of an opcode row of src/wire/FwOpcodes.def."""
    with open(OPCODES, encoding="utf-8") as f:
        found = re.search(r"\b%s, (0x[0-9A-Fa-f]+)\)" % name, f.read())
    return int(found.group(1), 16)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def fixture_path(name):
    """The fixture file of a state name: NAME.json itself or the patch NAME.patch.json."""
    path = os.path.join(FIXTURES, name)
    if os.path.exists(path) or not name.endswith(".json"):
        return path
    return os.path.join(FIXTURES, name[:-len(".json")] + ".patch.json")


def write_state(name, patches, out):
    """Writes the state of a case (fixture NAME or the default machine, then the patches) to out."""
    path = fixture_path(name) if name else DEFAULT_MACHINE
    if path.endswith(".patch.json"):
        patches = [read_json(path)] + list(patches)
        path = DEFAULT_MACHINE
    if not patches:
        shutil.copy(path, out)
        return
    machine = read_json(path)
    for patch in patches:
        machine = merge_patch(machine, patch)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(machine, f, indent=2)
        f.write("\n")


class Step:
    def __init__(self, args, lineno):
        self.args = args
        self.lineno = lineno
        self.stdin = []
        self.expect = []  # (kind, text)
        self.noeol = False
        self.json = False
        self.any = False
        self.fsize = None  # the step's file-size limit in bytes
        self.code = None
        self.expect_lines = []  # file line numbers of the "> " and "~ " lines
        self.code_line = None
        self.files = {}  # name: expected text
        self.file_lines = {}  # name: the expected lines, ("lit", text) or ("re", regex)
        self.sizes = {}  # name: expected size in bytes
        self.absent = []  # names that must not exist
        self.file = None  # name whose "= " lines are being read


def parse_case(path):
    header = {"state": None, "patches": [], "env": {}, "allow_refused": False, "files": {},
              "sleeps": None, "clock": None}
    steps = []
    cur = None
    pending = None  # (line number, text) of a patch whose JSON is not complete yet
    input_file = None  # name of the input file whose lines are being read
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if input_file is not None:
                if line == "|" or line.startswith("| "):
                    header["files"][input_file] += line[2:] + "\n"
                    continue
                input_file = None
            if pending is not None:
                text = pending[1] + "\n" + line
                try:
                    header["patches"].append(json.loads(text))
                    pending = None
                except ValueError:
                    pending = (pending[0], text)
                continue
            if cur is None:
                if not line.strip() or line.startswith("#"):
                    continue
                if line.startswith("state:"):
                    header["state"] = line[6:].strip()
                    continue
                if line.startswith("patch:"):
                    text = line[6:].strip()
                    if not text.startswith("{"):
                        header["patches"].append(read_json(os.path.join(FIXTURES, text)))
                        continue
                    try:
                        header["patches"].append(json.loads(text))
                    except ValueError:
                        pending = (n, text)
                    continue
                if line.startswith("env:"):
                    k, _, v = line[4:].strip().partition("=")
                    header["env"][k] = v
                    continue
                if line.startswith("file:"):
                    input_file = line[5:].strip()
                    if not input_file or "/" in input_file or input_file.startswith("."):
                        raise SystemExit(f"{path}:{n}: an input file takes a plain name")
                    header["files"][input_file] = ""
                    continue
                if line.startswith("sleeps:"):
                    name = line[7:].strip()
                    if not name or "/" in name or name.startswith("."):
                        raise SystemExit(f"{path}:{n}: the waits' file takes a plain name")
                    header["sleeps"] = name
                    continue
                if line.startswith("clock:"):
                    seconds = clock_seconds(line[6:].strip())
                    if seconds is None:
                        raise SystemExit(f"{path}:{n}: the clock takes YYYY-MM-DD HH:MM:SS or seconds")
                    header["clock"] = seconds
                    continue
                if line.strip() == "allow-refused":
                    header["allow_refused"] = True
                    continue
            if line.startswith("$ ") or line == "$":
                if cur is not None and cur.code is None:
                    raise SystemExit(f"{path}:{cur.lineno}: step has no '? CODE' line")
                cur = Step(shlex.split(line[2:]), n)
                steps.append(cur)
                continue
            if cur is None or cur.code is not None:
                if not line.strip() or line.startswith("#"):
                    continue
                raise SystemExit(f"{path}:{n}: line outside a step: {line!r}")
            if cur.file is not None and (line == "=" or line.startswith("= ")):
                cur.files[cur.file] += line[2:] + "\n"
                cur.file_lines[cur.file].append(("lit", line[2:]))
                continue
            if cur.file is not None and line.startswith("=~ "):
                cur.file_lines[cur.file].append(("re", line[3:]))
                continue
            cur.file = None
            if line.startswith("@absent "):
                cur.absent.append(line[8:].strip())
            elif line.startswith("@size "):
                name, _, size = line[6:].strip().partition(" ")
                cur.sizes[name] = int(size, 0)
            elif line.startswith("@ "):
                cur.file = line[2:].strip()
                cur.files[cur.file] = ""
                cur.file_lines[cur.file] = []
            elif line == ">" or line.startswith("> "):
                cur.expect.append(("lit", line[2:]))
                cur.expect_lines.append(n)
            elif line.startswith("~ "):
                cur.expect.append(("re", line[2:]))
                cur.expect_lines.append(n)
            elif line == "<" or line.startswith("< "):
                cur.stdin.append(line[2:])
            elif line == "%noeol":
                cur.noeol = True
            elif line == "%json":
                cur.json = True
            elif line == "%any":
                cur.any = True
            elif line.startswith("%fsize "):
                cur.fsize = int(line[7:].strip(), 0)
            elif line.startswith("? "):
                cur.code = int(line[2:].strip(), 0)
                cur.code_line = n
            elif line.startswith("#"):
                continue
            else:
                raise SystemExit(f"{path}:{n}: unknown line in a step: {line!r}")
    if pending is not None:
        raise SystemExit(f"{path}:{pending[0]}: the patch is not one JSON document")
    if cur is not None and cur.code is None:
        raise SystemExit(f"{path}:{cur.lineno}: step has no '? CODE' line")
    if not steps:
        raise SystemExit(f"{path}: no steps")
    return header, steps


def output_lines(step, out):
    """The output's lines and whether its final newline is as the step expects."""
    lines = out.split("\n")
    if out.endswith("\n"):
        lines.pop()
        return lines, not step.noeol
    return lines, step.noeol or out == ""


def expect_matches(expect, got):
    kind, text = expect
    return got == text if kind == "lit" else re.fullmatch(text, got) is not None


def blessed_block(step, lines):
    """The step's new expectation lines: a longest common run of the old ones is kept ("~" lines
    that still match included), the rest of the output is written as "> " lines."""
    want = step.expect
    n, m = len(want), len(lines)
    run = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        for j in range(m - 1, -1, -1):
            if expect_matches(want[i], lines[j]):
                run[i][j] = run[i + 1][j + 1] + 1
            else:
                run[i][j] = max(run[i + 1][j], run[i][j + 1])
    block, i, j = [], 0, 0
    while j < m:
        if i < n and expect_matches(want[i], lines[j]) and run[i][j] == run[i + 1][j + 1] + 1:
            block.append(("> " if want[i][0] == "lit" else "~ ") + want[i][1])
            i, j = i + 1, j + 1
        elif i < n and run[i + 1][j] >= run[i][j + 1]:
            i += 1
        else:
            block.append("> " + lines[j] if lines[j] else ">")
            j += 1
    return [b.rstrip() if b == "> " else b for b in block]


def bless(path, results):
    """Rewrites the case file; results holds (step, output, exit code) of every step that ran."""
    with open(path, encoding="utf-8") as f:
        text = f.readlines()
    replace, drop = {}, set()
    for step, out, code in results:
        if not step.any:
            block = [b + "\n" for b in blessed_block(step, output_lines(step, out)[0])]
            if step.expect_lines:
                first = step.expect_lines[0]
                drop.update(step.expect_lines[1:])
                replace[first] = block
            else:
                replace[step.code_line] = block + [text[step.code_line - 1]]
        if code != step.code:
            line = f"? {code}\n"
            if step.code_line in replace and not step.expect_lines:
                replace[step.code_line][-1] = line
            else:
                replace[step.code_line] = [line]
    new = []
    for n, line in enumerate(text, 1):
        if n in replace:
            new.extend(replace[n])
        elif n not in drop:
            new.append(line)
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.writelines(new)
        print(f"blessed {path}")


def check_output(step, out):
    lines, eol_ok = output_lines(step, out)
    errors = []
    ok = len(lines) == len(step.expect) and eol_ok
    if ok:
        for (kind, text), got in zip(step.expect, lines):
            if kind == "lit" and got != text:
                ok = False
            elif kind == "re" and not re.fullmatch(text, got):
                ok = False
    if not ok:
        want = [("> " if k == "lit" else "~ ") + t for k, t in step.expect]
        got = ["> " + l for l in lines]
        diff = difflib.unified_diff(want, got, "expected", "actual", lineterm="")
        errors.append("output differs:\n" + "\n".join(diff))
        if not eol_ok:
            errors.append("the output's final newline differs")
    return errors


def check_files(step, work):
    """The files the step must have written, by content or by size, and those it must not leave."""
    errors = []
    for name, want in step.files.items():
        path = os.path.join(work, name)
        if not os.path.isfile(path):
            errors.append(f"file {name} was not written")
            continue
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            got = f.read()
        lines = step.file_lines.get(name, [])
        if any(kind == "re" for kind, _ in lines):
            got_lines = got.split("\n")
            ok = got_lines.pop() == "" and len(got_lines) == len(lines) and all(
                expect_matches(e, g) for e, g in zip(lines, got_lines))
            want_shown = [("= " if kind == "lit" else "=~ ") + text for kind, text in lines]
            got_shown = ["= " + l for l in got_lines]
        else:
            ok = got == want
            want_shown = ["= " + l for l in want.split("\n")]
            got_shown = ["= " + l for l in got.split("\n")]
        if not ok:
            diff = difflib.unified_diff(want_shown, got_shown, "expected", "actual", lineterm="")
            errors.append(f"file {name} differs:\n" + "\n".join(diff))
    for name, want in step.sizes.items():
        path = os.path.join(work, name)
        got = os.path.getsize(path) if os.path.isfile(path) else None
        if got != want:
            errors.append(f"file {name} holds {got} bytes, expected {want}")
    for name in step.absent:
        if os.path.lexists(os.path.join(work, name)):
            errors.append(f"file {name} is there, expected none")
    return errors


def limited(step):
    """What the step's child runs before the program: its file-size limit, if it has one."""
    if step.fsize is None:
        return None

    def apply():
        import resource
        import signal
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (step.fsize, step.fsize))
    return apply


def resolve(opts):
    """Makes the program, the stand-ins for sleep(3) and the clock and the case absolute paths of the
    caller's working directory (the steps run in another one), filling in the defaults."""
    opts.binary = os.path.abspath(opts.binary or DEFAULT_BINARY)
    beside = os.path.join(os.path.dirname(opts.binary), "e2e")
    opts.sleep_stub = os.path.abspath(opts.sleep_stub or os.path.join(beside, "libe2e_sleep_stub.so"))
    opts.clock_stub = os.path.abspath(opts.clock_stub or os.path.join(beside, "libe2e_clock_stub.so"))
    opts.case = os.path.abspath(opts.case)
    return opts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", help="the program (default: build/arcocli of this tree)")
    ap.add_argument("--sleep-stub", help="the stand-in for sleep(3) of the cases with \"sleeps:\" "
                    "(default: e2e/libe2e_sleep_stub.so beside the program)")
    ap.add_argument("--clock-stub", help="the stand-in for the wall clock of the cases with \"clock:\" "
                    "(default: e2e/libe2e_clock_stub.so beside the program)")
    ap.add_argument("--bless", action="store_true", help="rewrite the case with the actual output")
    ap.add_argument("case")
    opts = resolve(ap.parse_args())
    if not os.path.isfile(opts.case):
        raise SystemExit(f"no case file {opts.case}")
    header, steps = parse_case(opts.case)
    if not os.path.isfile(opts.binary):
        raise SystemExit(f"{opts.case}: no program at {opts.binary}")
    try:
        limit = time_limit(10, opts.binary)
    except RuntimeError as e:
        raise SystemExit(f"{opts.case}: {e}")

    work = tempfile.mkdtemp(prefix="arco-e2e-")
    state = os.path.join(work, "ardsim-state.json")
    trace = os.path.join(work, "ardsim-trace.txt")
    if header["state"] or header["patches"]:
        try:
            write_state(header["state"], header["patches"], state)
        except ValueError as e:
            raise SystemExit(f"{opts.case}: the patch does not apply: {e}")
    for name, text in header["files"].items():
        with open(os.path.join(work, name), "w", encoding="utf-8") as f:
            f.write(text)
    env = dict(os.environ)
    env.update({"ARDSIM_STATE": state, "ARDSIM_TRACE": trace, "LC_ALL": "C", "TZ": "UTC"})
    env.update(header["env"])
    preload = []
    if header["sleeps"]:
        if not os.path.exists(opts.sleep_stub):
            raise SystemExit(f"{opts.case}: no stand-in for sleep(3) at {opts.sleep_stub}")
        preload.append(opts.sleep_stub)
        env["E2E_SLEEP_LOG"] = os.path.join(work, header["sleeps"])
    if header["clock"] is not None:
        if not os.path.exists(opts.clock_stub):
            raise SystemExit(f"{opts.case}: no stand-in for the clock at {opts.clock_stub}")
        preload.append(opts.clock_stub)
        env["E2E_CLOCK"] = str(header["clock"])
    if preload:
        env["LD_PRELOAD"] = ":".join(preload)
        # A sanitizer runtime wants to be the first library; the stand-ins come before it.
        env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)

    failed = False
    results = []
    for step in steps:
        stdin = "".join(l + "\n" for l in step.stdin)
        try:
            p = subprocess.run([opts.binary] + step.args, input=stdin.encode(), cwd=work, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=limit, preexec_fn=limited(step))
        except subprocess.TimeoutExpired:
            print(f"line {step.lineno}: $ {shlex.join(step.args)}: timed out")
            failed = True
            break
        out = p.stdout.decode("utf-8", errors="surrogateescape")
        results.append((step, out, p.returncode))
        errors = []
        if not step.any:
            errors += check_output(step, out)
        errors += check_files(step, work)
        if step.json:
            try:
                json.loads(out)
            except ValueError as e:
                errors.append(f"not one JSON document: {e}")
        if p.returncode != step.code:
            errors.append(f"exit code {p.returncode}, expected {step.code}")
        if not header["allow_refused"] and os.path.exists(trace):
            with open(trace, encoding="utf-8", errors="replace") as t:
                refused = [l.rstrip() for l in t if "REFUSED" in l]
            if refused:
                errors.append("the simulator refused frames:\n  " + "\n  ".join(refused))
            os.unlink(trace)
        if errors:
            failed = True
            print(f"line {step.lineno}: $ {shlex.join(step.args)}")
            for e in errors:
                print("  " + e.replace("\n", "\n  "))
            err = p.stderr.decode("utf-8", errors="replace")
            if err:
                print("  stderr:\n    " + err.replace("\n", "\n    "))
    if opts.bless:
        bless(opts.case, results)
    if os.environ.get("KEEP_E2E"):
        print(f"kept {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
