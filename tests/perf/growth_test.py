#!/usr/bin/env python3
"""Counts, never times: the library calls of every report grow at most linearly with the drives, and
the simulator's work per packet does not grow with them.

usage: tests/perf/growth_test.py --binary PATH/arcocli --open-counter PATH/libopen_counter.so

Two generated machines of two controllers each, with 60 and with 240 drives per controller (the
benchmark's machines). Every report runs once on each, with the packet trace on and the simulator
counting the drive records it decodes per packet. On the larger machine a report may make at most
4.2 times the library calls it makes on the smaller one, and no packet may decode more drive records
than the most any packet decodes on the smaller one.

The console copy file costs its bytes, not an open per printed text: on the larger machine the
reports that print the most texts open it (counted by the preloaded open counter) at most once per
64 KiB of the copy, plus a few.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "bench"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

import run_bench  # noqa: E402
import run_case  # noqa: E402

CONTROLLERS = 2
SMALL, LARGE = 60, 240
MAX_CALL_GROWTH = 4.2
DECODED = re.compile(r" DECODED=(\d+)")
COPY_FILE = "QuelSAS.log"
COPY_CHUNK = 64 * 1024
COPY_OPEN_SLACK = 4
COPY_REPORTS = ("-AdpAlILog -aALL", "-ShowSummary -aALL")


def run(binary, args, machine, work, counter):
    """Exit status, library calls, the most drive records one packet decoded, the opens of the copy
    file and its size."""
    state = os.path.join(work, "state.json")
    trace = os.path.join(work, "trace.txt")
    opens = os.path.join(work, "opens.txt")
    shutil.copy(machine, state)
    if os.path.exists(trace):
        os.remove(trace)
    env = dict(os.environ, ARDSIM_STATE=state, ARDSIM_TRACE=trace, ARDSIM_TRACE_DECODED="1",
               LD_PRELOAD=counter, OPEN_COUNT_NAME=COPY_FILE, OPEN_COUNT_LOG=opens)
    # A sanitized program takes a preloaded library that is not its runtime.
    env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
    done = subprocess.run([binary] + args, cwd=work, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=run_case.time_limit(20, binary))
    calls, most = 0, 0
    with open(trace) as f:
        for line in f:
            calls += 1
            m = DECODED.search(line)
            if m:
                most = max(most, int(m.group(1)))
    copy_opens = None
    if os.path.exists(opens):
        with open(opens) as f:
            copy_opens = sum(int(line) for line in f)
    copy = os.path.join(work, COPY_FILE)
    copy_size = os.path.getsize(copy) if os.path.exists(copy) else 0
    return done.returncode, calls, most, copy_opens, copy_size


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    ap.add_argument("--open-counter", required=True)
    opts = ap.parse_args()
    counter = os.path.abspath(opts.open_counter)
    work = tempfile.mkdtemp(prefix="arco-growth-")
    try:
        machines = {}
        for drives in (SMALL, LARGE):
            machines[drives] = os.path.join(work, "m%d.json" % drives)
            with open(machines[drives], "w") as f:
                json.dump(run_bench.large_machine(CONTROLLERS, drives), f)
        reports = [(name, args) for name, _, args, kind in run_bench.commands() if kind == "report"]
        failures = []
        copies = []
        counted = False
        print("%-28s %10s %10s %7s %12s %12s" % ("report", "calls 60", "calls 240", "growth", "decoded 60",
                                                 "decoded 240"))
        for name, args in reports:
            runs = {}
            for drives, machine in machines.items():
                run_dir = os.path.join(work, "run")
                os.makedirs(run_dir, exist_ok=True)
                runs[drives] = run(opts.binary, args, machine, run_dir, counter)
                shutil.rmtree(run_dir)
            (_, small_calls, small_most, _, _) = runs[SMALL]
            (_, large_calls, large_most, copy_opens, copy_size) = runs[LARGE]
            growth = large_calls / small_calls if small_calls else float("inf")
            print("%-28s %10d %10d %7.2f %12d %12d" % (name, small_calls, large_calls, growth, small_most,
                                                      large_most))
            if growth > MAX_CALL_GROWTH:
                failures.append("%s: %d library calls on %d drives, %d on %d (x%.2f, at most x%.1f)" %
                                (name, small_calls, SMALL, large_calls, LARGE, growth, MAX_CALL_GROWTH))
            if large_most > small_most:
                failures.append("%s: a packet decoded %d drive records on %d drives, at most %d on %d" %
                                (name, large_most, LARGE, small_most, SMALL))
            counted = counted or small_most > 0
            if name in COPY_REPORTS:
                most_opens = -(-copy_size // COPY_CHUNK) + COPY_OPEN_SLACK
                copies.append("%s: the copy file opened %s times for %d bytes on %d drives (at most %d)" %
                              (name, copy_opens, copy_size, LARGE, most_opens))
                if copy_size == 0 or copy_opens is None or copy_opens > most_opens:
                    failures.append("%s: the copy file is opened per text, not per 64 KiB" % name)
        print("\n".join(copies))
        if not counted:
            failures.append("no packet counted a decoded drive record: the simulator's counter is off")
        if failures:
            print("\n".join(failures))
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
