#!/usr/bin/env python3
"""Runs that share a working folder share its console copy file, and none cuts another's lines there.

usage: tests/e2e/shared_folder_test.py --binary PATH/arcocli

A legacy drive list of a machine of two controllers with 240 drives each (the benchmark's generator)
prints about eight times 64 KiB, every text of it whole lines. First one run alone gives the lines of
its copy; then RUNS runs at a time, ROUNDS times over, on one state in one folder. Their common copy
must hold only lines of the lone run's copy, and as many as all runs together wrote: a write of the
copy that ends inside a text lets another run's block land in the middle of a line.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "bench"))

import run_bench  # noqa: E402
import run_case  # noqa: E402

CONTROLLERS, DRIVES = 2, 240
REPORT = ["-PDList", "-aALL"]
COPY_FILE = "QuelSAS.log"
COPY_CHUNK = 64 * 1024
RUNS, ROUNDS = 4, 3


def start(binary, env, folder):
    return subprocess.Popen([binary] + REPORT, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def finish(run, limit, failures):
    _, err = run.communicate(timeout=limit)
    if run.returncode != 0:
        failures.append("a run exited %d: %s" % (run.returncode, err.decode(errors="replace").strip()))


def copy_lines(folder):
    with open(os.path.join(folder, COPY_FILE), encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    binary = os.path.abspath(opts.binary)
    work = tempfile.mkdtemp(prefix="arco-shared-folder-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        with open(state, "w") as f:
            json.dump(run_bench.large_machine(CONTROLLERS, DRIVES), f)
        env = dict(os.environ, ARDSIM_STATE=state, LC_ALL="C", TZ="UTC")
        env.pop("ARDSIM_TRACE", None)
        failures = []

        lone = os.path.join(work, "lone")
        os.mkdir(lone)
        # A run of the 480 drives' list: a time limit (before the build's scale) far beyond its second.
        limit = run_case.time_limit(20, binary)
        finish(start(binary, env, lone), limit, failures)
        lone_lines = copy_lines(lone)
        lone_size = os.path.getsize(os.path.join(lone, COPY_FILE))
        if lone_size < 4 * COPY_CHUNK:
            failures.append("a lone run's copy has %d bytes, too few to cross 64 KiB often" % lone_size)
        known = set(lone_lines)

        shared = os.path.join(work, "shared")
        os.mkdir(shared)
        for _ in range(ROUNDS):
            runs = [start(binary, env, shared) for _ in range(RUNS)]
            for run in runs:
                finish(run, limit, failures)
        lines = copy_lines(shared)
        broken = [line for line in lines if line not in known]
        for line in broken[:5]:
            failures.append("a line no lone run writes: %r" % line)
        if len(broken) > 5:
            failures.append("... %d such lines in all" % len(broken))
        if len(lines) != RUNS * ROUNDS * len(lone_lines):
            failures.append("%d lines in the shared copy, %d runs wrote %d" %
                            (len(lines), RUNS * ROUNDS, RUNS * ROUNDS * len(lone_lines)))
        for failure in failures:
            print(failure)
        print("%d runs of %d bytes each in one folder, %d faults" % (RUNS * ROUNDS, lone_size, len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
