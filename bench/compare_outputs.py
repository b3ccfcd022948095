#!/usr/bin/env python3
"""Runs every benchmark command (bench/run_bench.py commands()) with two builds, each on a fresh copy
of the large machine, and compares their standard output and error, exit status, the machine left
behind and every file the run leaves in its working directory (the console copy file and the logs
among them), byte for byte.

usage: bench/compare_outputs.py OLD_DIR NEW_DIR [--controllers N] [--drives N] [--plain]

OLD_DIR and NEW_DIR each hold arcocli with its libardlib.so beside it. Each command runs in several
forms: as it is, and (unless --plain) a legacy command also with -NoLog, -Silent, paging (-Page 24, a
few keys on standard input), -AppLogFile Karvo.log (the console copy is the application log), a copy
file planted as a link to a file (the link and its target must stay as they were), and an object-syntax
command paged and with the planted link. A few more commands write a file that is also the console copy
(-AdpEventLog -GetEvents -f QuelSAS.log, a copy into an application log that moves aside while it grows,
standard output into the copy file), and a few runs end early: standard output into a pipe nobody reads
(SIGPIPE), and SIGTERM, SIGINT and SIGHUP while the run waits at its first page's prompt, and under a
file-size limit (SIGXFSZ at its default, and ignored). Prints one line per run and exits 1 when any
differs (the first lines of the difference follow). Both runs see the same fixed system clock: a
preloaded stand-in for time(3), for builds with 32-bit and with 64-bit times, built here with gcc and the
bench's target flags.
"""
import argparse
import difflib
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import run_bench  # noqa: E402


# The time(3) of both kinds of build, by symbol name: "time" takes and returns a 32-bit time, "__time64"
# (a build with 64-bit times) a 64-bit one. Neither the monotonic clock nor the file clock is fixed.
FIXED_TIME = r"""
#include <stdint.h>
#define FIXED_SECONDS 1798000000
int32_t fixed_time(int32_t* out) __asm__("time");
int64_t fixed_time64(int64_t* out) __asm__("__time64");
int32_t fixed_time(int32_t* out) {
    if (out) {
        *out = FIXED_SECONDS;
    }
    return FIXED_SECONDS;
}
int64_t fixed_time64(int64_t* out) {
    if (out) {
        *out = FIXED_SECONDS;
    }
    return FIXED_SECONDS;
}
"""

COPY_FILE = "QuelSAS.log"
PLANTED_TARGET = "target"
KEYS = b"\n" * 40

LINK = "link"
# Standard output into the copy file, appending (>>) or from its start (>).
STDOUT_APPEND, STDOUT_START = ">>", ">"
# Standard output into a pipe nobody reads: the first write of it ends the run (SIGPIPE).
BROKEN_PIPE = "| (closed)"
# Ended by a signal while it waits at the first page's prompt.
ENDING_SIGNALS = {"SIGTERM at the prompt": signal.SIGTERM, "SIGINT at the prompt": signal.SIGINT,
                  "SIGHUP at the prompt": signal.SIGHUP}
PROMPT_WAIT = 1.0
# Under a file-size limit: a write past it ends the run (SIGXFSZ), or fails when SIGXFSZ is ignored.
FILE_LIMIT, FILE_LIMIT_IGNORED = "file-size limit", "file-size limit, SIGXFSZ ignored"
FILE_LIMIT_BYTES = 200 * 1024
# Just under the size at which the application log moves to Karvo.log.1 before its next line.
NEAR_ROTATION = ("Karvo.log", 500000)

# (label, switches appended, standard input, what is planted in the folder first: LINK for the copy
# file as a link to a file, or (name, size) for a file of that many bytes)
LEGACY_FORMS = [
    ("", [], b"", None),
    ("-NoLog", ["-NoLog"], b"", None),
    ("-Silent", ["-Silent"], b"", None),
    ("-Page 24", ["-Page", "24"], KEYS, None),
    ("-AppLogFile Karvo.log", ["-AppLogFile", "Karvo.log"], b"", None),
    ("-Silent -AppLogFile Karvo.log -Page", ["-Silent", "-AppLogFile", "Karvo.log", "-Page"], KEYS, None),
    ("copy planted as a link", [], b"", LINK),
]
OBJECT_FORMS = [
    ("", [], b"", None),
    ("page=10", ["page=10"], KEYS, None),
    ("copy planted as a link", [], b"", LINK),
]
# Commands whose copy file is also another of their outputs (a file they write, a log that rotates
# while the copy grows it).
SHARED_COPY = [
    (["-AdpEventLog", "-GetEvents", "-f", COPY_FILE, "-aALL"], None),
    (["-AdpEventLog", "-GetEvents", "-f", "Karvo.log", "-aALL", "-AppLogFile", "Karvo.log"], None),
    (["-AdpAlILog", "-aALL", "-AppLogFile", "Karvo.log", "-Page", "24"], None),
    (["-AdpAllInfo", "-aALL", "-AppLogFile", "Karvo.log"], NEAR_ROTATION),
    (["-AdpAllInfo", "-aALL", "-AppLogFile", "Karvo.log", "-NewFile"], NEAR_ROTATION),
    (["-PDList", "-aALL"], STDOUT_APPEND),
    (["-PDList", "-aALL"], STDOUT_START),
    (["-AdpAllInfo", "-aALL", "-Page", "24"], STDOUT_APPEND),
    (["-AdpAlILog", "-aALL"], BROKEN_PIPE),
    (["-ShowSummary", "-aALL", "-AppLogFile", "Karvo.log"], BROKEN_PIPE),
    (["-AdpAlILog", "-aALL"], FILE_LIMIT),
    (["-AdpAlILog", "-aALL"], FILE_LIMIT_IGNORED),
] + [(["-AdpAlILog", "-aALL", "-Page", "24"], name) for name in ENDING_SIGNALS]


def build_clock(folder):
    source = os.path.join(folder, "clock.c")
    library = os.path.join(folder, "libclock.so")
    with open(source, "w") as f:
        f.write(FIXED_TIME)
    subprocess.run(["gcc"] + run_bench.TARGET_FLAGS + ["-O2", "-shared", "-fPIC", "-o", library, source],
                   check=True)
    return library


def left_files(work):
    """Every entry the run left in its folder but the machine: name to bytes, or the link's target."""
    files = {}
    for name in sorted(os.listdir(work)):
        path = os.path.join(work, name)
        if name.startswith("state.json"):
            continue
        if os.path.islink(path):
            files[name] = "link to " + os.readlink(path)
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
        else:
            files[name] = "not a file"
    return files


def run(folder, args, machine, clock, keys=b"", plant=None):
    work = tempfile.mkdtemp(prefix="arco-compare-")
    try:
        state = os.path.join(work, "state.json")
        shutil.copy(machine, state)
        if plant == LINK:
            with open(os.path.join(work, PLANTED_TARGET), "wb") as f:
                f.write(b"keep\n")
            os.symlink(PLANTED_TARGET, os.path.join(work, COPY_FILE))
        elif isinstance(plant, tuple):
            with open(os.path.join(work, plant[0]), "wb") as f:
                f.write(b"x" * (plant[1] - 1) + b"\n")
        out, opened = subprocess.PIPE, None
        if plant in (STDOUT_APPEND, STDOUT_START):
            opened = os.open(os.path.join(work, COPY_FILE),
                             os.O_WRONLY | os.O_CREAT | (os.O_APPEND if plant == STDOUT_APPEND else os.O_TRUNC))
            out = opened
        elif plant == BROKEN_PIPE:
            reader, opened = os.pipe()
            os.close(reader)
            out = opened
        env = dict(os.environ, ARDSIM_STATE=state, LD_PRELOAD=clock)
        env.pop("ARDSIM_TRACE", None)
        command = [os.path.join(os.path.abspath(folder), "arcocli")] + args

        def limit():
            if plant in (FILE_LIMIT, FILE_LIMIT_IGNORED):
                resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT_BYTES, FILE_LIMIT_BYTES))
            if plant == FILE_LIMIT_IGNORED:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        try:
            child = subprocess.Popen(command, cwd=work, env=env, stdin=subprocess.PIPE, stdout=out,
                                     stderr=subprocess.PIPE, preexec_fn=limit)
            if plant in ENDING_SIGNALS:
                # Waiting at the first page's prompt, standard input still open.
                time.sleep(PROMPT_WAIT)
                child.send_signal(ENDING_SIGNALS[plant])
                stdout, stderr = child.communicate(timeout=600)
            else:
                stdout, stderr = child.communicate(keys, timeout=600)
        finally:
            if opened is not None:
                os.close(opened)
        # The machine as data: the simulator's write-back layout (indentation, member spacing) may change.
        with open(state) as f:
            left = json.load(f)
        return {"stdout": stdout or b"", "stderr": stderr, "exit": child.returncode, "machine": left,
                "files": left_files(work)}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def text_lines(value):
    if isinstance(value, bytes):
        return value.decode("latin-1").splitlines()
    return json.dumps(value, indent=1, sort_keys=True).splitlines()


def show_diff(what, old, new, limit):
    print("  %s differs" % what)
    diff = difflib.unified_diff(text_lines(old), text_lines(new), "old", "new", lineterm="")
    for i, line in enumerate(diff):
        if i >= limit:
            print("  ...")
            break
        print("  " + (line if len(line) <= 160 else line[:160] + "..."))


def compare(old, new):
    """The number of differing parts, each shown."""
    differing = 0
    if old["exit"] != new["exit"]:
        print("  exit status %d before, %d after" % (old["exit"], new["exit"]))
        differing += 1
    for part, limit in (("machine", 20), ("stdout", 40), ("stderr", 20)):
        if old[part] != new[part]:
            show_diff(part, old[part], new[part], limit)
            differing += 1
    for name in sorted(set(old["files"]) | set(new["files"])):
        before, after = old["files"].get(name), new["files"].get(name)
        if before == after:
            continue
        differing += 1
        if before is None or after is None:
            print("  file %s %s" % (name, "only after" if before is None else "only before"))
        elif isinstance(before, bytes) and isinstance(after, bytes):
            show_diff("file %s (%d bytes before, %d after)" % (name, len(before), len(after)), before, after, 20)
        else:
            print("  file %s: %r before, %r after" % (name, before, after))
    return differing


def runs(plain):
    """(label, arguments, standard input, plant) of every run."""
    for name, _, args, _ in run_bench.commands():
        legacy = args[0].startswith("-")
        forms = LEGACY_FORMS if legacy else OBJECT_FORMS
        for label, switches, keys, plant in forms[:1] if plain else forms:
            if not legacy and switches and args[-1] == "J":
                # A JSON document is not paged.
                continue
            yield ("%s %s" % (name, label)).strip(), args + switches, keys, plant
    if not plain:
        for args, plant in SHARED_COPY:
            if isinstance(plant, tuple):
                label = " ".join(args) + " (%s of %d bytes)" % plant
            else:
                label = " ".join(args) + (" %s %s" % (plant, COPY_FILE) if plant in (STDOUT_APPEND, STDOUT_START)
                                          else " " + plant if plant else "")
            yield label, args, KEYS, plant


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--controllers", type=int, default=run_bench.CONTROLLERS)
    ap.add_argument("--drives", type=int, default=run_bench.DRIVES)
    ap.add_argument("--plain", action="store_true", help="each command only as it is")
    opts = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="arco-compare-machine-")
    try:
        machine = os.path.join(scratch, "large.json")
        with open(machine, "w") as f:
            json.dump(run_bench.large_machine(opts.controllers, opts.drives), f)
        clock = build_clock(scratch)
        differing = 0
        for label, args, keys, plant in runs(opts.plain):
            old = run(opts.old, args, machine, clock, keys, plant)
            new = run(opts.new, args, machine, clock, keys, plant)
            same = old == new
            copy = new["files"].get(args[args.index("-AppLogFile") + 1] if "-AppLogFile" in args else COPY_FILE)
            copy_text = "%d bytes" % len(copy) if isinstance(copy, bytes) else "none" if copy is None else "link"
            print("%-52s %s (%d bytes, copy %s, exit %d)" % (label, "same" if same else "DIFFERS",
                                                          len(new["stdout"]), copy_text, new["exit"]))
            if not same:
                differing += 1
                compare(old, new)
        return 1 if differing else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
