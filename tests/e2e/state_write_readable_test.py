#!/usr/bin/env python3
"""No change writes a state text that the reader refuses.

For each refusal of the reader that a change can reach, the largest text the reader takes, and changes
that add to it: each is either written, and the next run reads the file, or refused before the file is
touched (its command's failure, the trace's own mark, the file as it was byte for byte), and the next
run reads the file as it was. The refusals: the heap the document takes (empty objects beside the
controllers, in a text of 7 MB and in one at the size limit), and the depth (arrays nested as deep as
the reader takes, beside the controllers and inside one). The size limit has its own test
(state_write_limit_test.py). Every run has a 256 MiB address space.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import sys

import restore_size_test
import run_case
import state_cost_test

READ = (["-AdpGetProp", "RebuildRate", "-a0"], "Adapter 0: Rebuild Rate = ")
COSTLY = "STATE=write-unreadable-memory"
# The largest counts of empty objects the reader takes beside the default machine, alone and after the
# texts that bring it near the size limit, as found last: the searches start there.
EMPTY_OBJECTS = 2358454
EMPTY_OBJECTS_AFTER_TEXTS = 1988603

# (command, what it prints when it is refused, exit code then; what it prints when it is written).
CHANGES = [
    ("-AdpSetProp RebuildRate 41 -a0", "Adapter 0: Failed to Set Adapter Properties.", 1,
     "Adapter 0: Set rebuild rate to 41% success."),
    ("-PDHSP -Set -PhysDrv[252:7] -a0", "Adapter: 0: Set Physical Drive at EnclId-252 SlotId-7 as Hot Spare Failed.",
     45, "Adapter: 0: Set Physical Drive at EnclId-252 SlotId-7 as Hot Spare Success."),
    ("-CfgLdAdd -r1[252:8,252:9] -a0", "Adapter 0: Configure Adapter Failed", 45, "Adapter 0: Created VD 2"),
    ("-LDCC -Start -L0 -a0", "Start Check Consistency on Virtual Drive 0 (target id: 0) Failed.", 45,
     "Start Check Consistency on Virtual Drive 0 (target id: 0) Success."),
    ("-AdpPR -Start -a0", "Adapter 0: Failed to start Patrol Read.", 45, "Adapter 0: Patrol Read is started."),
    ("-LDSetProp -Name abcdefghijklmno -L0 -a0", "Failed to set name to abcdefghijklmno on Adapter 0, VD 0.", 45,
     "Set name to abcdefghijklmno on Adapter 0, VD 0 (target id: 0) success"),
    ("-AdpEventLog -Clear -a0", "AdpEventLog failed", 45, "Success in AdpEventLog"),
    ("-AdpFacDefSet -a0", "Adapter 0: Factory Default Set FAILED. ", 45,
     "Adapter 0: Factory Default Set Successfully. "),
    ("-CfgClr -a0", "Adapter 0: Failed to Clear Configuration.", 45, "Adapter 0: Configuration is Cleared."),
]
# The commands whose change shrinks the text of the costly machines: written there.
SHRINKING = {"-CfgClr -a0"}


def machine():
    return state_cost_test.compact(json.load(open(run_case.DEFAULT_MACHINE)))


def empty_objects(count):
    """count empty objects in three levels of arrays of 100."""
    tops = []
    while count > 0:
        middles = []
        while count > 0 and len(middles) < 100:
            n = min(100, count)
            middles.append("[" + ",".join(["{}"] * n) + "]")
            count -= n
        tops.append("[" + ",".join(middles) + "]")
    return "[" + ",".join(tops) + "]"


def with_objects(count):
    """The default machine with a member "junk" of count empty objects beside the controllers."""
    return machine()[:-1] + ',"junk":' + empty_objects(count) + "}\n"


def at_the_size_limit(count):
    """The default machine with 10,000 texts of 998 letters, then count empty objects: near the size
    limit."""
    texts = "[" + ",".join(['"' + "a" * 998 + '"'] * 10000) + "]"
    return machine()[:-1] + ',"texts":' + texts + ',"junk":' + empty_objects(count) + "}\n"


def nested(depth):
    return "[" * depth + "]" * depth


def deep_beside(depth):
    """The default machine with a member of arrays nested depth deep beside the controllers."""
    return machine()[:-1] + ',"deep":' + nested(depth) + "}\n"


def deep_inside(depth):
    """The same inside the first controller."""
    text = machine()
    at = text.index('"controllers":[{') + len('"controllers":[{')
    return text[:at] + '"deep":' + nested(depth) + "," + text[at:]


def reads(limited, text):
    """The trace marks of a read of the text, or None when it answers."""
    folder = state_cost_test.Folder(text)
    try:
        out, code, marks = folder.run(limited, READ[0])
        return None if code == 0 and READ[1] in out and not marks else marks
    finally:
        folder.close()


def largest(limited, make, guess, failures, what):
    """The largest count whose text make gives the reader takes, searched from the guess, and whether one
    more is refused for its heap."""
    low, high = guess, guess + 1
    step = 1
    while reads(limited, make(low)) is not None:
        if low == 0:
            failures.append(f"{what}: no text is read")
            return 0
        low, high, step = max(low - step, 0), low, step * 4
    while reads(limited, make(high)) is None:
        low, high, step = high, high + step, step * 4
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if reads(limited, make(middle)) is None else (low, middle)
    if reads(limited, make(high)) != {"STATE=unreadable-memory"}:
        failures.append(f"{what}: {high} empty objects are not refused for their heap")
    return low


def check_change(limited, what, text, change, refused, failures):
    """The change on the text: refused with the file kept, or written; the next read answers."""
    command, refusal, code, success = change
    folder = state_cost_test.Folder(text)
    try:
        before = folder.state()
        out, got, marks = folder.run(limited, command.split())
        lines = out.splitlines()
        if refused:
            if got != code or refusal not in lines or marks != {COSTLY}:
                failures.append(f"{what}, {command}: exit code {got}, marks {sorted(marks)}, expected {code}, "
                                f"{{{COSTLY}}} and {refusal!r}:\n{out}")
            if folder.state() != before:
                failures.append(f"{what}, {command}: the state file changed")
        else:
            if got != 0 or success not in lines or marks:
                failures.append(f"{what}, {command}: exit code {got}, marks {sorted(marks)}, expected it "
                                f"written:\n{out}")
            if folder.state() == before:
                failures.append(f"{what}, {command}: the state file is as it was")
        out, got, marks = folder.run(limited, READ[0])
        if got != 0 or READ[1] not in out or marks:
            failures.append(f"{what}, {command}, the next read: exit code {got}, marks {sorted(marks)}:\n{out}")
    finally:
        folder.close()


def check_deepest(limited, what, make, deepest, failures):
    """The deepest text is read and one level more refused."""
    if reads(limited, make(deepest)) is not None:
        failures.append(f"{what}: arrays nested {deepest} deep are not read")
    if reads(limited, make(deepest + 1)) != {"STATE=unreadable"}:
        failures.append(f"{what}: arrays nested {deepest + 1} deep are read")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    limited = restore_size_test.Limited(os.path.abspath(opts.binary), state_cost_test.ADDRESS_SPACE)
    failures = []
    # The texts at the reader's limits: found first, then their changes run a few at a time.
    beside = largest(limited, with_objects, EMPTY_OBJECTS, failures, "empty objects beside the controllers")
    at_limit = largest(limited, at_the_size_limit, EMPTY_OBJECTS_AFTER_TEXTS, failures,
                       "empty objects after texts")
    if len(at_the_size_limit(at_limit)) < state_cost_test.LARGEST_STATE * 15 // 16:
        failures.append(f"the text after texts takes {len(at_the_size_limit(at_limit))} bytes, not near the limit")
    texts = [
        ("the largest count of empty objects read", with_objects(beside), True),
        ("the largest count of empty objects read after texts, near the size limit", at_the_size_limit(at_limit),
         True),
        ("arrays nested as deep as read, beside the controllers", deep_beside(255), False),
        ("arrays nested as deep as read, in the first controller", deep_inside(253), False),
    ]
    rows = [functools.partial(check_deepest, limited, "beside the controllers", deep_beside, 255),
            functools.partial(check_deepest, limited, "in the first controller", deep_inside, 253)]
    for what, text, costly in texts:
        for change in CHANGES:
            refused = costly and change[0] not in SHRINKING
            rows.append(functools.partial(check_change, limited, what, text, change, refused))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        found = list(pool.map(state_cost_test.row_failures, rows))
    failures += [f for row in found for f in row]
    for failure in failures:
        print(failure)
    print(f"{len(rows)} rows ({beside} and {at_limit} empty objects): {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
