#!/usr/bin/env python3
"""Changes whose write-back would pass the state's size limit.

A change whose state text, with its line end, would be larger than the reader takes fails before the
file is touched: its command's failure text and exit code (as for a write-back that fails), the
trace's own mark, the file as it was byte for byte, and the next read answers from it. Each change
below is made on a machine padded so that its text reaches the limit exactly, which is taken, and, when
the change lengthens the text, on one a byte longer, which is refused. A text that grows when it is
written (numbers in exponent form come back as doubles) is refused the same way, and so are both changes
of a command that makes two on a controller holding such numbers and many empty objects. Every run has a 256 MiB address space.
"""
import argparse
import json
import os
import sys

import full_disk_state_test
import restore_size_test
import run_case
import state_cost_test

LIMIT = state_cost_test.LARGEST_STATE
READ = (["-AdpGetProp", "RebuildRate", "-a0"], "Adapter 0: Rebuild Rate = 30%")
TOO_LARGE = "STATE=write-too-large"
# (arguments, exit code, a line each failure prints): the two changes of each command are refused.
TWO_CHANGES = [
    ("-LDSetProp WT -LALL -a0", 45, ["Failed to set Write Policy to WriteThrough on Adapter 0, VD 0.",
                                     "Failed to set Write Policy to WriteThrough on Adapter 0, VD 1."]),
    ("/c0 set alarm=silence jbod=on", 0, ["   0 Failed Alarm     -     setalarmState failed        45 ",
                                          "   0 Failed -         -     endCtlrPropUpdate failed    45 "]),
]


def machine():
    return state_cost_test.compact(json.load(open(run_case.DEFAULT_MACHINE)))


def padded(size):
    """The default machine with a text member "pad" that brings its text to size bytes, a line end
    included."""
    head = machine()[:-1] + ',"pad":"'
    return head + "x" * (size - len(head) - 3) + '"}\n'


def exponents(size):
    """The default machine with a member of arrays of 1000 numbers written 1E14: about size bytes, which
    a write-back gives as 100000000000000.0, 3.6 times as long."""
    inner = "[" + ",".join(["1E14"] * 1000) + "]"
    text = machine()
    return text[:-1] + ',"grow":[' + ",".join([inner] * (size // (len(inner) + 1))) + "]}"


def costly_controller():
    """The first controller with "junk", 2,799 arrays of 1000 numbers written 1E14, and "junk2", 500,000
    empty objects: 15.5 MB, read in some 62 MiB of heap, written as 52 MB."""
    inner = "[" + ",".join(["1E14"] * 1000) + "]"
    members = ('"junk":[' + ",".join([inner] * 2799) + '],"junk2":[' + ",".join(["{}"] * 500000) + "],")
    text = machine()
    at = text.index('"controllers":[{') + len('"controllers":[{')
    return text[:at] + members + text[at:]


class Folder(state_cost_test.Folder):
    """The cost test's folder of one run's state and trace, its runs under one address space."""

    def __init__(self, limited, text):
        super().__init__(text)
        self.limited = limited

    def run(self, args):
        """Output, exit code and the trace's STATE marks of a run."""
        return super().run(self.limited, args)

    def text(self):
        return self.state()

    def leftovers(self):
        return sorted(n for n in os.listdir(self.path) if ".tmp." in n)


def growth(limited, args):
    """How many bytes the change adds to the padded machine's text."""
    folder = Folder(limited, padded(1 << 16))
    try:
        before = len(folder.text())
        out, code, marks = folder.run(args)
        if marks:
            raise RuntimeError(f"{' '.join(args)} on a small machine: marks {sorted(marks)}:\n{out}")
        return len(folder.text()) - before
    finally:
        folder.close()


def check_refused(folder, what, args, code, lines, failures):
    before = folder.text()
    out, got, marks = folder.run(args)
    if got != code or any(line not in out.splitlines() for line in lines) or marks != {TOO_LARGE}:
        failures.append(f"{what}, {' '.join(args)}: exit code {got}, marks {sorted(marks)}, expected {code}, "
                        f"{{{TOO_LARGE}}} and {lines}:\n{out}")
    if folder.text() != before:
        failures.append(f"{what}: the state file changed")
    if folder.leftovers():
        failures.append(f"{what}: temporary files left: {folder.leftovers()}")
    check_read(folder, what, failures)


def check_read(folder, what, failures):
    out, code, marks = folder.run(READ[0])
    if code != 0 or READ[1] not in out or marks:
        failures.append(f"{what}, the next read: exit code {code}, marks {sorted(marks)}:\n{out}")


def check_at_the_limit(limited, change, failures):
    command, code, line = change
    args = command.split()
    grows = growth(limited, args)
    if grows < 0:
        failures.append(f"{command}: the text shrinks by {-grows} bytes")
        return 0
    # Written at the limit: taken.
    folder = Folder(limited, padded(LIMIT - grows))
    try:
        out, got, marks = folder.run(args)
        if got != 0 or marks or len(folder.text()) != LIMIT:
            failures.append(f"{command}, written at {LIMIT} bytes: exit code {got}, marks {sorted(marks)}, "
                            f"{len(folder.text())} bytes written:\n{out}")
        out, got, marks = folder.run(READ[0])
        if got != 0 or marks:
            failures.append(f"{command}, written at {LIMIT} bytes, the next read: exit code {got}, marks "
                            f"{sorted(marks)}:\n{out}")
    finally:
        folder.close()
    if grows == 0:
        # No text a byte longer is read.
        return 1
    # A byte past it: refused, the file kept.
    folder = Folder(limited, padded(LIMIT - grows + 1))
    try:
        check_refused(folder, f"{command}, written at {LIMIT + 1} bytes", args, code, [line], failures)
    finally:
        folder.close()
    return 2


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    limited = restore_size_test.Limited(os.path.abspath(opts.binary), state_cost_test.ADDRESS_SPACE)
    failures = []
    rows = 0
    for change in full_disk_state_test.CHANGES:
        rows += check_at_the_limit(limited, change, failures)
    # A file at the limit itself: any change writes it longer.
    folder = Folder(limited, padded(LIMIT))
    try:
        check_refused(folder, f"a text of {LIMIT} bytes", ["-AdpSetProp", "RebuildRate", "40", "-a0"], 1,
                      ["Adapter 0: Failed to Set Adapter Properties."], failures)
    finally:
        folder.close()
    folder = Folder(limited, exponents(6 << 20))
    try:
        check_refused(folder, "a text that grows when written", ["-AdpSetProp", "RebuildRate", "40", "-a0"], 1,
                      ["Adapter 0: Failed to Set Adapter Properties."], failures)
    finally:
        folder.close()
    rows += 2
    folder = Folder(limited, costly_controller())
    try:
        for command, code, lines in TWO_CHANGES:
            check_refused(folder, "a controller of 16 MB that grows when written", command.split(), code, lines,
                          failures)
            rows += 1
    finally:
        folder.close()
    for failure in failures:
        print(failure)
    print(f"{rows} changes: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
