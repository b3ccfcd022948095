#!/usr/bin/env python3
"""Changes beside readers paging on one machine: whether writers get the state's lock in time, and that
no update is lost and no state file is seen torn.

usage: bench/lock_contention.py [--build DIR] [--seconds N] [--only sequence|mixed]

DIR is the build folder holding arcocli and libardlib.so (default: build). Both parts run in a fresh
folder with a state of their own, each run with the default lock wait (ARDSIM_LOCK_WAIT unset).

sequence  Ten pagers read the rebuild rate in a loop and wait two seconds at their paging prompt
          (as `(sleep 2; echo) | arcocli -AdpGetProp RebuildRate -a0 -Page 1`); beside them twelve
          sets of the rebuild rate run one after another. Printed: how many succeeded, the slowest
          and the median set, and the time of the twelve.
mixed     32 runs at a time for N seconds (default 60): 8 pagers (the four readers that keep the lock
          for a write, each twice, waiting 0 to 2 s at the prompt), 16 writers (each a property of
          its own, eleven in the legacy syntax and five in the object syntax, set again and again),
          4 readers of the state file itself and 4 reports. A writer checks before each set that the
          state file still holds its last acknowledged value (else an update was lost); a reader of
          the file checks that it parses whole. Printed: changes, failed changes (all are spurious:
          nothing in this load is refused), lost updates, torn reads, failed reports.

The figures are whole-run counts, not timings of single packets; the machine's load weighs on them.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import contention_test  # noqa: E402  (the writers' properties)
import run_case  # noqa: E402

PAGER_WAIT = 2.0

# The readers that keep the lock for the run's next packet, then wait at their prompt.
PAGERS = [["-AdpGetProp", "RebuildRate", "-a0", "-Page", "1"], ["/c0", "show", "rebuildrate", "page=1"],
          ["-AdpBIOS", "-Dsply", "-a0", "-Page", "1"],
          ["-AdpGetConnectorMode", "-ConnectorAll", "-a0", "-Page", "1"]]
REPORTS = [["-AdpAllInfo", "-a0"], ["/c0", "show", "all"], ["-PDList", "-a0"], ["/c0", "show"]]


class Machine:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.state = os.path.join(work, "ardsim-state.json")
        self.env = dict(os.environ, ARDSIM_STATE=self.state, LC_ALL="C", TZ="UTC")
        for name in ("ARDSIM_TRACE", "ARDSIM_LOCK_WAIT"):
            self.env.pop(name, None)
        run_case.write_state(None, [], self.state)

    def run(self, args):
        p = subprocess.run([self.binary] + args, cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return p.returncode, p.stdout.decode(errors="replace")

    def page(self, args, wait):
        """A reader that waits at its prompt, then is let go."""
        p = subprocess.Popen([self.binary] + args, cwd=self.work, env=self.env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(wait)
        try:
            p.stdin.write(b"\n" * 64)
            p.stdin.close()
        except BrokenPipeError:
            pass
        return p.wait(timeout=120)

    def props(self):
        with open(self.state) as f:
            return json.load(f)["controllers"][0].get("properties", {})


def loop_until(stop, work):
    while not stop.is_set():
        work()


def sequence(machine):
    stop = threading.Event()
    pager = PAGERS[0]
    threads = [threading.Thread(target=loop_until, args=(stop, lambda: machine.page(pager, PAGER_WAIT)))
               for _ in range(10)]
    for t in threads:
        t.start()
    time.sleep(PAGER_WAIT + 1)
    times = []
    ok = 0
    start = time.monotonic()
    for k in range(12):
        begin = time.monotonic()
        code, out = machine.run(["-AdpSetProp", "RebuildRate", str(40 + k), "-a0"])
        times.append(time.monotonic() - begin)
        ok += code == 0 and "success" in out
    total = time.monotonic() - start
    stop.set()
    for t in threads:
        t.join()
    print("sequence: %d of 12 sets succeeded beside 10 pagers; slowest %.2f s, median %.2f s; "
          "the 12 took %.1f s" % (ok, max(times), statistics.median(times), total))
    return ok == 12


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {"changes": 0, "failed": 0, "lost": 0, "file reads": 0, "torn": 0, "reports": 0,
                       "failed reports": 0, "pager runs": 0}
        self.examples = []

    def add(self, name, example=None):
        with self.lock:
            self.counts[name] += 1
            if example and len(self.examples) < 5:
                self.examples.append(example)


def number_plan(option):
    """Set k of a legacy number: (arguments, the member's value after it, the success text)."""
    def plan(k):
        value = 10 + k % 8
        return ["-AdpSetProp", option, str(value), "-a0"], value, " to %d" % value
    return plan


def switch_plan(keyword, on, off):
    """Set k of an object-syntax switch: on for odd k."""
    def plan(k):
        return ["/c0", "set", "%s=%s" % (keyword, "on" if k % 2 else "off")], on if k % 2 else off, \
            "Status = Success"
    return plan


def mixed(machine, seconds):
    tally = Tally()
    stop = threading.Event()
    rng = random.Random(7)

    def pager(args):
        def work():
            machine.page(args, rng.uniform(0, PAGER_WAIT))
            tally.add("pager runs")
        return work

    def writer(plan, member):
        acked = [None]
        k = [0]

        def work():
            if acked[0] is not None:
                now = machine.props().get(member)
                if now != acked[0]:
                    tally.add("lost", "%s is %r after %r was acknowledged" % (member, now, acked[0]))
            k[0] += 1
            args, value, text = plan(k[0])
            code, out = machine.run(args)
            tally.add("changes")
            if code == 0 and text in out:
                acked[0] = value
            else:
                acked[0] = None
                tally.add("failed", "%s: exit %d %s" % (" ".join(args), code, out.strip()[-120:]))
        return work

    def file_reader():
        with open(machine.state) as f:
            text = f.read()
        tally.add("file reads")
        try:
            json.loads(text)
        except ValueError:
            tally.add("torn", "a state file of %d bytes that does not parse" % len(text))
        time.sleep(0.01)

    def report(args):
        def work():
            code, _ = machine.run(args)
            tally.add("reports")
            if code != 0:
                tally.add("failed reports", "%s: exit %d" % (" ".join(args), code))
        return work

    loops = [pager(args) for args in PAGERS + PAGERS]
    for option, member in contention_test.NUMBERS:
        loops.append(writer(number_plan(option), member))
    for keyword, member, on, off in contention_test.SWITCHES:
        loops.append(writer(switch_plan(keyword, on, off), member))
    loops += [file_reader] * 4 + [report(args) for args in REPORTS]
    threads = [threading.Thread(target=loop_until, args=(stop, work)) for work in loops]
    start = time.monotonic()
    for t in threads:
        t.start()
    time.sleep(seconds)
    stop.set()
    for t in threads:
        t.join()
    took = time.monotonic() - start
    c = tally.counts
    print("mixed: %d runs at a time for %.0f s: %d changes, %d failed (%.2f %%), %d lost; %d state file "
          "reads, %d torn; %d reports, %d failed; %d pager runs"
          % (len(loops), took, c["changes"], c["failed"], 100.0 * c["failed"] / max(c["changes"], 1),
             c["lost"], c["file reads"], c["torn"], c["reports"], c["failed reports"], c["pager runs"]))
    for e in tally.examples:
        print("  " + e)
    return c["lost"] == 0 and c["torn"] == 0 and c["failed"] * 1000 <= c["changes"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--only", choices=["sequence", "mixed"])
    opts = ap.parse_args()
    binary = os.path.join(opts.build, "arcocli")
    good = True
    for name, part in (("sequence", sequence), ("mixed", lambda m: mixed(m, opts.seconds))):
        if opts.only and opts.only != name:
            continue
        work = tempfile.mkdtemp(prefix="arco-lock-bench-")
        try:
            good = part(Machine(binary, work)) and good
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
