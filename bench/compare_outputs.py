#!/usr/bin/env python3
"""Runs every benchmark command (bench/run_bench.py commands()) with two builds, each on a fresh copy
of the large machine, and compares their standard output, exit status and the machine left behind.

usage: bench/compare_outputs.py OLD_DIR NEW_DIR [--controllers N] [--drives N]

OLD_DIR and NEW_DIR each hold arcocli with its libardlib.so beside it. Prints one line per command
and exits 1 when any command differs (the first lines of the difference follow). Both runs see the
same fixed system clock: a preloaded stand-in for time(3), built here with gcc -m32.
"""
import argparse
import difflib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import run_bench  # noqa: E402


FIXED_TIME = r"""
#include <time.h>
time_t time(time_t* out) {
    if (out) {
        *out = 1798000000;
    }
    return 1798000000;
}
"""


def build_clock(folder):
    source = os.path.join(folder, "clock.c")
    library = os.path.join(folder, "libclock.so")
    with open(source, "w") as f:
        f.write(FIXED_TIME)
    subprocess.run(["gcc", "-m32", "-O2", "-shared", "-fPIC", "-o", library, source], check=True)
    return library


def run(folder, args, machine, clock):
    work = tempfile.mkdtemp(prefix="arco-compare-")
    try:
        state = os.path.join(work, "state.json")
        shutil.copy(machine, state)
        env = dict(os.environ, ARDSIM_STATE=state, LD_PRELOAD=clock)
        env.pop("ARDSIM_TRACE", None)
        done = subprocess.run([os.path.join(os.path.abspath(folder), "arcocli")] + args, cwd=work, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=600)
        # The machine as data: the simulator's write-back layout (indentation, member spacing) may change.
        with open(state) as f:
            left = json.load(f)
        return done.stdout, done.returncode, left
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--controllers", type=int, default=run_bench.CONTROLLERS)
    ap.add_argument("--drives", type=int, default=run_bench.DRIVES)
    opts = ap.parse_args()
    scratch = tempfile.mkdtemp(prefix="arco-compare-machine-")
    try:
        machine = os.path.join(scratch, "large.json")
        with open(machine, "w") as f:
            json.dump(run_bench.large_machine(opts.controllers, opts.drives), f)
        clock = build_clock(scratch)
        differing = 0
        for name, _, args, _ in run_bench.commands():
            old = run(opts.old, args, machine, clock)
            new = run(opts.new, args, machine, clock)
            same = old == new
            print("%-30s %s (%d bytes, exit %d)" % (name, "same" if same else "DIFFERS", len(new[0]), new[1]))
            if same:
                continue
            differing += 1
            if old[1] != new[1]:
                print("  exit status %d before, %d after" % (old[1], new[1]))
            if old[2] != new[2]:
                print("  the machine left behind differs")
                old_text = json.dumps(old[2], indent=1, sort_keys=True).splitlines()
                new_text = json.dumps(new[2], indent=1, sort_keys=True).splitlines()
                for i, line in enumerate(difflib.unified_diff(old_text, new_text, "old", "new", lineterm="")):
                    if i >= 20:
                        print("  ...")
                        break
                    print("  " + line)
            diff = difflib.unified_diff(old[0].decode("latin-1").splitlines(),
                                        new[0].decode("latin-1").splitlines(), "old", "new", lineterm="")
            for i, line in enumerate(diff):
                if i >= 40:
                    print("  ...")
                    break
                print("  " + line)
        return 1 if differing else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
