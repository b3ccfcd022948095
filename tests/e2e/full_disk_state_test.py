#!/usr/bin/env python3
"""Changes on a machine whose state file lies on a full disk (a small tmpfs, filled up).

Each change fails with its command's failure text (a non-zero exit in the legacy syntax, the failure
in the status block in the object syntax), the state file stays as it was byte for byte and no
temporary file is left beside it. A machine whose file is missing serves reads from memory, but a
change to it fails and no file appears. Once there is room again, the change succeeds and the file
holds it. Skipped (exit 77) where a tmpfs cannot be mounted.
"""
import argparse
import errno
import json
import os
import shutil
import subprocess
import sys
import tempfile

import run_case

SKIPPED = 77

# (arguments, exit code, a line the failure prints)
CHANGES = [
    ("-AdpSetProp RebuildRate 55 -a0", 1, "Adapter 0: Failed to Set Adapter Properties."),
    ("/c0 set alarm=off", 0, "   0 Failed Alarm     -     setalarmState failed    45 "),
    ("/c0/v0 set name=abc", 0, " 0 Name     abc   Failed    45 device busy or unexpected error occurred "),
    ("-AdpSetTime 20240101 10:00:00 -a0", 45, "Failed to Set data on Adapter 0"),
    ("-LDSetProp -Name xyz -L0 -a0", 45, "Failed to set name to xyz on Adapter 0, VD 0."),
]


def fill(folder):
    """Fills the file system of folder up to its last byte."""
    with open(os.path.join(folder, "filler"), "ab", buffering=0) as f:
        for size in (65536, 4096, 512, 64, 1):
            while True:
                try:
                    f.write(b"\0" * size)
                except OSError as e:
                    if e.errno != errno.ENOSPC:
                        raise
                    break


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if ".tmp." in n)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Runner:
    def __init__(self, binary, state, work):
        self.binary = binary
        self.env = dict(os.environ, ARDSIM_STATE=state, LC_ALL="C", TZ="UTC")
        self.env.pop("ARDSIM_TRACE", None)
        self.work = work

    def __call__(self, args):
        p = subprocess.run([self.binary] + args.split(), cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=run_case.time_limit(10, self.binary))
        return p.returncode, p.stdout.decode(errors="replace")


def check(errors, what, got, code, line):
    if got[0] != code or line not in got[1].split("\n"):
        errors.append("%s: exit %d, expected %d and the line %r\n%s" % (what, got[0], code, line, got[1]))


def on_full_disk(disk, run):
    errors = []
    state = os.path.join(disk, "ardsim-state.json")
    machine = json.loads(read(run_case.DEFAULT_MACHINE))
    with open(state, "w") as f:
        f.write(json.dumps(machine, separators=(",", ":"), ensure_ascii=False) + "\n")
    check(errors, "a read", run("-AdpGetProp RebuildRate -a0"), 0, "Adapter 0: Rebuild Rate = 30%")
    fill(disk)
    before = read(state)
    for args, code, line in CHANGES:
        check(errors, args + " on a full disk", run(args), code, line)
        if read(state) != before:
            errors.append(args + ": the state file changed")
        if leftovers(disk):
            errors.append("%s: left %s" % (args, leftovers(disk)))
    check(errors, "the read after", run("-AdpGetProp RebuildRate -a0"), 0, "Adapter 0: Rebuild Rate = 30%")

    # A missing state on a full disk: the default machine for the run, no change to it.
    os.unlink(state)
    fill(disk)
    check(errors, "a read of a new machine", run("-AdpGetProp RebuildRate -a0"), 0, "Adapter 0: Rebuild Rate = 30%")
    check(errors, "a change to a new machine", run(CHANGES[0][0]), CHANGES[0][1], CHANGES[0][2])
    if os.path.exists(state) or leftovers(disk):
        errors.append("a new machine on a full disk left files: %s" % sorted(os.listdir(disk)))

    # Room again: the change is made and the file holds it.
    os.unlink(os.path.join(disk, "filler"))
    check(errors, "the change with room", run(CHANGES[0][0]), 0, "Adapter 0: Set rebuild rate to 55% success.")
    if json.loads(read(state))["controllers"][0]["properties"]["rebuildRate"] != 55:
        errors.append("the state file does not hold the change made with room")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    work = tempfile.mkdtemp(prefix="arco-full-disk-")
    disk = os.path.join(work, "disk")
    os.mkdir(disk)
    try:
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", disk],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        mounted = False
    if not mounted:
        shutil.rmtree(work, ignore_errors=True)
        print("skipped: no tmpfs can be mounted here")
        return SKIPPED
    try:
        errors = on_full_disk(disk, Runner(opts.binary, os.path.join(disk, "ardsim-state.json"), work))
        for e in errors:
            print(e)
        print("%d changes on a full disk, %d faults" % (len(CHANGES), len(errors)))
        return 1 if errors else 0
    finally:
        subprocess.run(["umount", disk])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
