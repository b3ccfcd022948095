#!/usr/bin/env python3
"""State texts within the size limit that would fill memory.

A default machine with a member of empty objects, empty arrays, zeros, one-member objects, empty texts,
texts or member names of 16 characters or whole numbers of 20 digits beside its controllers or inside its
first one, as large as the state file may be or a 32nd smaller, is refused as an unreadable state is:
the same output and exit code, the trace's own mark, the file as it was, under an address space of
256 MiB. The same member of 1 MiB is read and written back under that limit, and so are the
largest machine the tool addresses (sixteen controllers of the firmware's maxima, written with
blanks), a machine whose event log fills the file, and the largest foreign configuration the reader
takes is shown, imported and cleared.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import re
import shutil
import sys
import tempfile

import restore_size_test
import run_case

STATE = "ardsim-state.json"
TRACE = "ardsim-trace.txt"
ADDRESS_SPACE = 256 << 20
SIM_STATE_H = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                           "sim", "sim_state.h")
READ = ["-AdpGetProp", "RebuildRate", "-a0"]
WRITE = ["-AdpSetProp", "RebuildRate", "40", "-a0"]
# Values of every kind the reader charges: an empty text, a text and a member name of a block of their
# own, a whole number beyond 64 bits.
VALUES = ["{}", "[]", "0", '{"a":0}', '""', '"sixteen letters!"', '{"sixteen letters!":0}',
          "99999999999999999999"]

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "bench"))
import run_bench  # noqa: E402


def largest_state():
    """kMaxStateBytes of sim/sim_state.h."""
    with open(SIM_STATE_H, encoding="utf-8") as f:
        found = re.search(r"kMaxStateBytes = (\d+)ull << (\d+);", f.read())
    return int(found.group(1)) << int(found.group(2))


LARGEST_STATE = largest_state()


def compact(machine):
    return json.dumps(machine, separators=(",", ":"))


def with_member(value, inside, size):
    """The default machine with a member "junk", an array of the value over and over, beside the
    controllers or inside the first one: a text of at most size bytes."""
    machine = compact(json.load(open(run_case.DEFAULT_MACHINE)))
    if inside:
        at = machine.index('"controllers":[{') + len('"controllers":[{')
        head, tail = machine[:at] + '"junk":[', "]," + machine[at:]
    else:
        head, tail = machine[:-1] + ',"junk":[', "]}"
    count = (size - len(head) - len(tail) + 1) // (len(value) + 1)
    return head + ",".join([value] * count) + tail


def event_log(size):
    """The default machine whose first controller's event log fills a text of about size bytes."""
    machine = json.load(open(run_case.DEFAULT_MACHINE))
    item = {"seq": 0, "time": 1000, "code": 113, "class": 0, "locale": 2, "argType": 3, "args": "0a00ff0c",
            "description": "Rebuild progress on PD 0a(e0xfc/s12) is 41.32%(100s)"}
    count = (size - len(compact(machine))) // (len(compact(item)) + 8)
    items = [dict(item, seq=i + 1, time=1000 + i) for i in range(count)]
    machine["controllers"][0]["events"] = {"nextSeq": count + 1, "items": items}
    text = compact(machine)
    if len(text) > size:
        raise RuntimeError(f"the event log takes {len(text)} bytes, more than {size}")
    return text


def foreign(count):
    """The default machine with a foreign configuration whose array holds a member of count arrays of four
    zeros: an import copies the array into the controller's own."""
    machine = compact(json.load(open(run_case.DEFAULT_MACHINE)))
    junk = "[" + ",".join(["[0,0,0,0]"] * count) + "]"
    config = ('{"arrays":[{"ref":0,"size":3906994176,"drives":[14,15],"junk":' + junk + '}],'
              '"vds":[{"targetId":0,"name":"Moved","raidLevel":1,"stripe":7,'
              '"spans":[{"array":0,"start":0,"blocks":1048576000}]}],"spares":[]}')
    at = machine.index('"controllers":[{') + len('"controllers":[{')
    return machine[:at] + '"foreign":{"configs":[' + config + ']},' + machine[at:]


FOREIGN = [(["-CfgForeign", "-Dsply", "0", "-a0"], "Foreign configuration 0 on controller 0:"),
           (["-CfgForeign", "-Import", "-a0"], "Foreign configuration is imported on controller 0."),
           (["-CfgForeign", "-Clear", "0", "-a0"], "Foreign configuration 0 is cleared on controller 0.")]


def check_foreign(limited, failures):
    """The largest foreign configuration the reader takes (to a thousandth) is shown, imported and
    cleared."""
    def readable(count):
        folder = Folder(foreign(count))
        try:
            return folder.run(limited, READ)[1] == 0
        finally:
            folder.close()
    low, high = 1000, 4 << 20
    if not readable(low) or readable(high):
        failures.append(f"foreign configurations of {low} and {high} arrays: not the first read alone")
        return
    while high - low > high // 1000:
        middle = (low + high) // 2
        low, high = (middle, high) if readable(middle) else (low, middle)
    for args, expected in FOREIGN:
        folder = Folder(foreign(low))
        try:
            out, code, marks = folder.run(limited, args)
            if code != 0 or expected not in out or marks:
                failures.append(f"a foreign configuration of {low} arrays, {' '.join(args)}: exit code {code}, "
                                f"marks {sorted(marks)}:\n{out}")
        finally:
            folder.close()


def largest_machine():
    return json.dumps(run_bench.large_machine(16), indent=2)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Folder:
    """A folder of one run's state and trace."""

    def __init__(self, text):
        self.path = tempfile.mkdtemp(prefix="arco-state-cost-")
        with open(os.path.join(self.path, STATE), "w") as f:
            f.write(text)

    def run(self, limited, args):
        trace = os.path.join(self.path, TRACE)
        if os.path.exists(trace):
            os.unlink(trace)
        out, err, code = limited.run(self.path, args)
        marks = set()
        if os.path.exists(trace):
            for line in read(trace).decode(errors="replace").splitlines():
                marks.update(w for w in line.split() if w.startswith("STATE="))
        return out + err, code, marks

    def state(self):
        return read(os.path.join(self.path, STATE))

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


def check_refused(limited, what, text, unreadable, failures):
    folder = Folder(text)
    try:
        before = folder.state()
        for args in (READ, WRITE):
            out, code, marks = folder.run(limited, args)
            if (out, code) != unreadable:
                failures.append(f"{what}, {' '.join(args)}: printed\n{out}exit code {code}, expected\n"
                                f"{unreadable[0]}exit code {unreadable[1]}")
            if marks != {"STATE=unreadable-memory"}:
                failures.append(f"{what}, {' '.join(args)}: trace marks {sorted(marks)}")
        if folder.state() != before:
            failures.append(f"{what}: the state file changed")
    finally:
        folder.close()


def check_taken(limited, what, text, failures):
    folder = Folder(text)
    try:
        for args, expected in ((READ, "Rebuild Rate = 30%"), (WRITE, "Set rebuild rate to 40% success."),
                               (READ, "Rebuild Rate = 40%")):
            out, code, marks = folder.run(limited, args)
            if code != 0 or expected not in out or marks:
                failures.append(f"{what}, {' '.join(args)}: exit code {code}, marks {sorted(marks)}:\n{out}")
    finally:
        folder.close()


def check_refused_row(limited, value, inside, where, size, unreadable, failures):
    text = with_member(value, inside, size)
    if len(text) > size:
        failures.append(f"{value} {where}: a text of {len(text)} bytes, more than {size}")
    check_refused(limited, f"{value} {where}, {size} bytes", text, unreadable, failures)


def row_failures(row):
    failures = []
    row(failures)
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    limited = restore_size_test.Limited(os.path.abspath(opts.binary), ADDRESS_SPACE)
    # What any unreadable state answers.
    folder = Folder("not a state")
    unreadable = folder.run(limited, READ)[:2]
    folder.close()
    # The rows run a few at a time, each in its own folder; their failures are listed in row order.
    rows = []
    # A text a 32nd below the size limit is refused too: the heap, not the size, stops each value.
    below = LARGEST_STATE - LARGEST_STATE // 32
    for value in VALUES:
        for inside in (False, True):
            where = "inside a controller" if inside else "beside the controllers"
            for size in (LARGEST_STATE, below):
                rows.append(functools.partial(check_refused_row, limited, value, inside, where, size, unreadable))
            rows.append(functools.partial(check_taken, limited, f"{value} {where}, 1 MiB",
                                          with_member(value, inside, 1 << 20)))
    rows.append(functools.partial(check_taken, limited, "the largest machine", largest_machine()))
    rows.append(functools.partial(check_taken, limited, "an event log that fills the file",
                                  event_log(LARGEST_STATE - 4096)))
    rows.append(functools.partial(check_foreign, limited))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        found = list(pool.map(lambda row: row_failures(row), rows))
    failures = [f for row in found for f in row]
    rows = len(rows) - 1 + len(FOREIGN)
    for failure in failures:
        print(failure)
    print(f"{rows} state texts: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
