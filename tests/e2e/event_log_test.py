#!/usr/bin/env python3
"""The event log keeps its newest events, whatever its numbers.

A log at the simulator's bound, one past it and one at the bound whose numbers wrap on the way take 100
changes that post an event each (a global hot spare set and removed in turn): every change answers
success, and the log information read after each gives a newest one higher (modulo 2^32) and an oldest
that follows it, the log holding the bound. Then the latest events are the newest three, the deleted
ones listed from the oldest are the bound's, and the all-in-one log's event history lists them in log
order.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import run_case

SIM_API_H = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                         "sim", "sim_api.h")
CHANGES = 100
SET = ["-PDHSP", "-Set", "-PhysDrv[252:7]", "-a0"]
REMOVE = ["-PDHSP", "-Rmv", "-PhysDrv[252:7]", "-a0"]
DONE = "as Hot Spare Success."
MASK = 0xFFFFFFFF


def bound():
    """kMaxEvents of sim/sim_api.h."""
    with open(SIM_API_H, encoding="utf-8") as f:
        return int(re.search(r"kMaxEvents = (\d+);", f.read()).group(1))


BOUND = bound()

# (what, the number of the first event, how many)
ROWS = [
    ("a log at the bound", 1, BOUND),
    ("a log past the bound", 1, BOUND + 500),
    ("a log at the bound whose numbers wrap", (0 - BOUND - CHANGES // 2) & MASK, BOUND),
]


def state_with_log(first, count):
    machine = run_case.read_json(run_case.DEFAULT_MACHINE)
    items = [{"seq": (first + i) & MASK, "time": 849429000 + i, "code": 257, "class": 0, "locale": 2,
              "argType": 0, "description": "Event %d" % i} for i in range(count)]
    machine["controllers"][0]["events"] = {"nextSeq": (first + count) & MASK, "bootSeq": first, "items": items}
    return machine


class Machine:
    def __init__(self, binary, machine):
        self.binary = os.path.abspath(binary)
        self.work = tempfile.mkdtemp(prefix="arco-event-log-")
        self.state = os.path.join(self.work, "ardsim-state.json")
        with open(self.state, "w") as f:
            json.dump(machine, f)
        self.env = dict(os.environ, ARDSIM_STATE=self.state, LC_ALL="C", TZ="UTC")

    def run(self, args):
        p = subprocess.run([self.binary] + args, cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=run_case.time_limit(10, self.binary))
        return p.stdout.decode(errors="replace"), p.returncode

    def items(self):
        with open(self.state) as f:
            return json.load(f)["controllers"][0]["events"]["items"]

    def file(self, name):
        with open(os.path.join(self.work, name)) as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)


def log_info(machine):
    out, code = machine.run(["-AdpEventLog", "-GetEventLogInfo", "-a0"])
    found = dict(re.findall(r"(Newest|Oldest) Seqnum: 0x([0-9a-f]{8})", out))
    if code != 0 or len(found) != 2:
        return None, out
    return (int(found["Newest"], 16), int(found["Oldest"], 16)), out


def seqs_in(text):
    return [int(s, 16) for s in re.findall(r"^seqNum: 0x([0-9a-f]{8})$", text, re.M)]


def check_row(binary, row):
    what, first, count = row
    machine = Machine(binary, state_with_log(first, count))
    errors = []
    try:
        newest = (first + count - 1) & MASK
        for i in range(CHANGES):
            args = SET if i % 2 == 0 else REMOVE
            out, code = machine.run(args)
            if code != 0 or DONE not in out:
                errors.append(f"change {i + 1} ({' '.join(args)}): exit code {code}\n{out}")
                break
            info, out = log_info(machine)
            newest = (newest + 1) & MASK
            oldest = (newest - BOUND + 1) & MASK
            if info != (newest, oldest):
                errors.append(f"after change {i + 1}: newest and oldest {info}, expected {(newest, oldest)}\n{out}")
                break
        held = len(machine.items())
        if held != BOUND:
            errors.append(f"the log holds {held} events, expected {BOUND}")
        out, code = machine.run(["-AdpEventLog", "-GetLatest", "3", "-f", "latest.txt", "-a0"])
        latest = seqs_in(machine.file("latest.txt")) if code == 0 else None
        expected = [(newest - i) & MASK for i in range(3)]
        if latest != expected:
            errors.append(f"the latest events {latest}, expected {expected}\n{out}")
        out, code = machine.run(["-AdpEventLog", "-IncludeDeleted", "-f", "all.txt", "-a0"])
        listed = seqs_in(machine.file("all.txt")) if code == 0 else None
        expected = [(newest - BOUND + 1 + i) & MASK for i in range(BOUND)]
        if listed != expected:
            errors.append(f"-IncludeDeleted listed {len(listed or [])} events, "
                          f"{listed[:2] if listed else None}..., expected {BOUND} from {expected[0]:#x}\n{out}")
        out, code = machine.run(["-AdpAlILog", "-a0"])
        details = out.split("EVENT DETAILS", 1)[-1].split("\n\n", 1)[0]
        history = [int(n) & MASK for n in re.findall(r"^(-?\d+): ", details, re.M)]
        if code != 0 or history != expected:
            errors.append(f"the all-in-one log's history holds {len(history)} events "
                          f"{history[:2]}..., expected {BOUND} from {expected[0]:#x} (exit code {code})")
    finally:
        machine.close()
    return [f"{what}: {e}" for e in errors]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    errors = []
    for row in ROWS:
        errors += check_row(opts.binary, row)
    for e in errors:
        print(e)
    print(f"{len(ROWS)} logs, {CHANGES} changes each, {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
