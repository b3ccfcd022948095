#!/usr/bin/env python3
"""Files of every stamp and size.

Each kind of file that the program or the simulator opens, stamped 2040-01-01 (access and modification
times) before the run, is taken as the same file stamped now: the same output, error output and exit
code, and the same files left in the folder (content and mode: the state, the lock file, the logs, the
trace and the command's own files). The state's lock file is also stamped while another process holds
its flock: a change is refused either way.

The console copy, the logs, the trace and a drive's firmware image grown past 2 GiB and past 4 GiB
(sparse files) are taken as a small one of their kind: the copy and the trace appended to, a log rotated
as one just past its rotation size, the image refused as one just past the largest a drive takes.

A row the file system cannot hold (a stamp that does not read back, a file that cannot be made sparse)
says so and is skipped; exits 77 when no row could run.
"""
import argparse
import calendar
import difflib
import fcntl
import itertools
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

import file_safety_test
import run_case

STATE = "ardsim-state.json"
LOCK = STATE + ".lock"
TRACE = "ardsim-trace.txt"
COPY = "QuelSAS.log"
APP_LOG = "Karvo.log"
DEBUG_LOG = "KrDbg.log"
LATER = calendar.timegm((2040, 1, 1, 0, 0, 0))
# The log lines' clock, and the lock file's lines of a run (its process, start and clock).
CLOCK = re.compile(rb"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d")
RUN_LINE = re.compile(rb"^(keep|wait)(?: \d+)+$", re.M)

READ = "-AdpGetProp CCRate -a0"
CHANGE = "-AdpSetProp CCRate 31 -a0"
CHANGE_BEFORE = "-AdpSetProp CCRate 40 -a0"
EVENTS = "-AdpEventLog -GetEvents -f ev.txt -a0"
# Fails on the folder "sub", with a line in the debug log.
EVENTS_FAIL = "-AdpEventLog -GetEvents -f sub -a0"
SAVE = "-CfgSave -f cfg.bin -a0"
FLASH = "-PdFwDownload -PhysDrv[252:0] -f fw.bin -a0"
VERIFY = "-AdpSetVerify -f vendor.txt -a0"


def make_folder(work):
    os.mkdir(os.path.join(work, "sub"))


def write_file(name, text):
    def prepare(work):
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    return prepare


# (what, the file stamped, how it is made: commands run before or a function of the folder, the
# commands of the run, whether another process holds the lock's flock during the run)
STAMP_ROWS = [
    ("state file", STATE, [], [READ, CHANGE, READ], False),
    ("lock file", LOCK, [CHANGE_BEFORE], [CHANGE, READ], False),
    ("lock file, its flock held", LOCK, [CHANGE_BEFORE], [CHANGE], True),
    ("console copy", COPY, [READ], [READ], False),
    ("application log", APP_LOG, [EVENTS], [EVENTS], False),
    ("debug log", DEBUG_LOG, [make_folder, EVENTS_FAIL], [EVENTS_FAIL], False),
    ("event file", "ev.txt", [EVENTS], [EVENTS], False),
    ("summary file", "sum.txt", ["-ShowSummary -f sum.txt -a0"], ["-ShowSummary -f sum.txt -a0"], False),
    ("configuration save", "cfg.bin", [SAVE], [SAVE], False),
    ("saved configuration", "cfg.bin", [SAVE, "-CfgClr -force -a0"], ["-CfgRestore -f cfg.bin -a0", READ],
     False),
    ("firmware image", "fw.bin", [write_file("fw.bin", "drive firmware\n")], [FLASH], False),
    ("settings file", "vendor.txt", [write_file("vendor.txt", "VENDORID=1001\n")], [VERIFY], False),
    ("trace", TRACE, [READ], [READ], False),
]

GIB = 1 << 30
LARGE = [2 * GIB, 4 * GIB]
# What the run does with the small file: appends to it, rotates it (the log moved aside whole, a new one
# begun) or refuses it (left as it was).
APPENDS, ROTATES, REFUSES = "appended to", "rotated", "refused"
# (what, the file grown, how the folder is made, the command, the size of the small file it is held
# against, what the run does with that one): a log just past its rotation size, an image past the largest
# a drive takes.
SIZE_ROWS = [
    ("console copy", COPY, [], READ, 0, APPENDS),
    ("application log", APP_LOG, [], EVENTS, 0x80000, ROTATES),
    ("debug log", DEBUG_LOG, [make_folder], EVENTS_FAIL, 0x80000, ROTATES),
    ("trace", TRACE, [], READ, 0, APPENDS),
    ("firmware image", "fw.bin", [], FLASH, 0x1000000, REFUSES),
]
KEEP = b"keep\n"



class Skip(Exception):
    pass


def run(runner, work, command, lock_wait=None):
    """A command's words, its output and error output with the run's own numbers in words, and its exit
    code."""
    p = runner.process(work, command.split(), lock_wait=lock_wait)
    return (command, normal(work, p.stdout), normal(work, p.stderr), p.returncode)


def prepare_folder(runner, work, steps):
    """The default machine, then each step: a command run, or a function of the folder."""
    run_case.write_state(None, [], os.path.join(work, STATE))
    for step in steps:
        if callable(step):
            step(work)
        else:
            run(runner, work, step)


def normal(work, data):
    data = CLOCK.sub(b"MM/DD/YYYY hh:mm:ss", data.replace(os.fsencode(work), b"WORK"))
    return RUN_LINE.sub(rb"\1 PID START SERIAL AT", data)


def folder(work, base=0):
    """Every name in the folder: its kind, mode and content. A file of base bytes or more is taken from
    byte base on. A file's content has a run's own numbers and paths put in words, so its size is not
    taken apart: a process number of more digits is no change."""
    seen = {}
    for name in sorted(os.listdir(work)):
        path = os.path.join(work, name)
        info = os.lstat(path)
        if stat.S_ISDIR(info.st_mode):
            seen[name] = ("folder", stat.S_IMODE(info.st_mode), sorted(os.listdir(path)))
        elif stat.S_ISREG(info.st_mode):
            shift = base if base and info.st_size >= base else 0
            with open(path, "rb") as f:
                f.seek(shift)
                seen[name] = ("file", stat.S_IMODE(info.st_mode), normal(work, f.read()))
        else:
            seen[name] = ("other", info.st_mode)
    return seen


def stamp(path, when):
    try:
        os.utime(path, (when, when))
        info = os.stat(path)
    except OSError as e:
        raise Skip(f"the file system takes no such stamp ({e.strerror})")
    if int(info.st_mtime) != when or int(info.st_atime) != when:
        raise Skip("the file system does not keep the stamp")


def stamped_run(runner, row, when):
    what, name, prepare, commands, held = row
    work = tempfile.mkdtemp(prefix="arco-stamps-")
    try:
        prepare_folder(runner, work, prepare)
        path = os.path.join(work, name)
        stamp(path, when)
        if held:
            # This process holds the flock while the program runs (its children inherit no descriptor).
            with open(path, "a") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                results = [run(runner, work, c, lock_wait=200) for c in commands]
        else:
            results = [run(runner, work, c) for c in commands]
        return results, folder(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def rendered(value):
    """Lines of a run or a file entry, its texts line by line."""
    lines = []
    for part in value:
        if isinstance(part, bytes):
            text = part.decode("utf-8", "surrogateescape")
            try:
                # The state is one line: its members one a line.
                text = json.dumps(json.loads(text), indent=1, sort_keys=True)
            except ValueError:
                pass
            lines += ["| " + line for line in text.splitlines()]
        else:
            lines.append(repr(part))
    return lines


def differences(label, got, expected):
    """The failures, one a difference: what differs between two folders or two lists of runs."""
    if got == expected:
        return []
    if isinstance(expected, dict):
        pairs = [(key, got.get(key, ()), expected.get(key, ())) for key in sorted(set(got) | set(expected))]
    else:
        runs = itertools.zip_longest(got, expected, fillvalue=())
        pairs = [(f"run {i + 1}", a, b) for i, (a, b) in enumerate(runs)]
    found = []
    for key, a, b in pairs:
        if a != b:
            diff = difflib.unified_diff(rendered(b), rendered(a), "expected", "got", n=2, lineterm="")
            found.append("\n  ".join([f"{label}, {key}:"] + list(diff)))
    return found


def check_stamp_row(runner, row, failures):
    what = row[0]
    label = f"{what} stamped 2040"
    now = int(time.time())
    expected_runs, expected_files = stamped_run(runner, row, now)
    got_runs, got_files = stamped_run(runner, row, LATER)
    failures += differences(label, got_runs, expected_runs)
    failures += differences(label, got_files, expected_files)
    if row[4] and any(code != 1 for _, _, _, code in expected_runs):
        failures.append(f"{what}: a change beside the held flock was not refused: {expected_runs}")


def plant(path, size):
    """A sparse file of size bytes and KEEP after them."""
    try:
        with open(path, "wb") as f:
            f.seek(size)
            f.write(KEEP)
        info = os.stat(path)
    except OSError as e:
        raise Skip(f"no file of {size + len(KEEP)} bytes can be made ({e.strerror})")
    if info.st_size != size + len(KEEP) or info.st_blocks * 512 > 1 << 20:
        raise Skip("the file system holds no sparse file")


def sized_run(runner, row, size):
    what, name, prepare, command = row[:4]
    work = tempfile.mkdtemp(prefix="arco-sizes-")
    try:
        prepare_folder(runner, work, prepare)
        plant(os.path.join(work, name), size)
        return run(runner, work, command), folder(work, size)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def content(files, name):
    """The content of the file of that name in a folder's entries, or None."""
    entry = files.get(name, ())
    return entry[2] if entry[:1] == ("file",) else None


def done(name, does, run, files):
    """Whether the run did with the small file what its kind does."""
    moved, grown = content(files, name + ".1"), content(files, name)
    if does == ROTATES:
        return moved == KEEP and bool(grown)
    if does == APPENDS:
        return grown is not None and len(grown) > len(KEEP) and grown.startswith(KEEP)
    return grown == KEEP and run[3] != 0


def check_size_row(runner, row, skipped, failures):
    what, name, _, _, small, does = row
    try:
        expected_run, expected_files = sized_run(runner, row, small)
    except Skip as e:
        print(f"{what} of {small + len(KEEP)} bytes: skipped with its larger ones, {e}")
        skipped.append(what)
        return 0
    if not done(name, does, expected_run, expected_files):
        failures.append(f"{what} of {small + len(KEEP)} bytes: not {does}")
    ran = 0
    for size in LARGE:
        label = f"{what} of {size + len(KEEP)} bytes"
        try:
            got_run, got_files = sized_run(runner, row, size)
        except Skip as e:
            print(f"{label}: skipped, {e}")
            skipped.append(label)
            continue
        ran += 1
        failures += differences(label, [got_run], [expected_run])
        failures += differences(label, got_files, expected_files)
    return ran


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    runner = file_safety_test.Runner(os.path.abspath(opts.binary))
    failures, skipped = [], []
    ran = 0
    for row in STAMP_ROWS:
        try:
            check_stamp_row(runner, row, failures)
            ran += 1
        except Skip as e:
            print(f"{row[0]} stamped 2040: skipped, {e}")
            skipped.append(row[0])
    for row in SIZE_ROWS:
        ran += check_size_row(runner, row, skipped, failures)
    for failure in failures:
        print(failure)
    print(f"{ran} rows of stamps and sizes, {len(skipped)} skipped: {len(failures)} failures")
    if failures:
        return 1
    return 0 if ran else 77


if __name__ == "__main__":
    sys.exit(main())
