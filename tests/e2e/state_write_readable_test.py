#!/usr/bin/env python3
"""No change writes a state text that the reader refuses.

For each refusal of the reader that a change can reach, the largest text the reader takes, and changes
that add to it: each is either written, and the next run reads the file, or refused before the file is
touched (its command's failure, the trace's own mark, the file as it was byte for byte), and the next
run reads the file as it was. The refusals: the heap the document takes (empty objects beside the
controllers, in a text of 7 MB and in one at the size limit), and the depth (arrays nested as deep as
the reader takes, beside the controllers and inside one). The size limit has its own test
(state_write_limit_test.py). Every run has a 256 MiB address space.

The heap of two shapes in which a reader could give the values open at once one first room: a source
(an array of zeros, an object of members) before a chain of objects nested 126 or 61 deep whose names'
last bytes differ as their depths do, so that the name's tag XOR the depth is the same at every depth.
At 70 KB and 450 KB every change is written and read back; at the most zeros or members read (one more
is refused for its heap), each change is written and read back or refused, as its mark tells. And the
heap of the growing objects: faults that match no packet, as many as read, one more refused though the
bytes of its text alone bound its heap below the limit (the writer's 4 KiB a growing object is what
refuses it); there the changes that add to a controller more than a fault takes are refused.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import re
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
# The same for the zeros of the first shape, the members of the second and the faults.
ZEROS = 2097152
MEMBERS = 698708
FAULTS = 95773
# The counts and letters of the two shapes at 70 KB and 450 KB (69,873 and 448,571 bytes): texts that a
# reader keying its hints by the name's tag XOR the depth takes near its limit, and after most changes not.
SHAPE_A = (20000, 22758)
SHAPE_B = (40000, 53347)
# A fault of the smallest text that matches no packet (its type is no number): a read leaves it as it was.
NO_MATCH = '{"type":""}'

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
# The commands whose change adds to a controller more heap than a fault takes: refused beside the most
# faults read.
ADDING = {"-AdpSetProp RebuildRate 41 -a0", "-CfgLdAdd -r1[252:8,252:9] -a0"}


# Whether a text's change is refused (True), written (False) or either (None), by its command.
def refused_unless_shrinking(command):
    return command not in SHRINKING


def written(command):
    return False


def either(command):
    return None


def refused_if_adding(command):
    return True if command in ADDING else None


def constant(name):
    """A whole-number constant of sim/sim_state.h: a number, or one shifted left."""
    with open(state_cost_test.SIM_STATE_H, encoding="utf-8") as f:
        found = re.search(name + r" = (?:\w+\()?(\d+)(?:ull|\))?(?: << (\d+))?;", f.read())
    return int(found.group(1)) << int(found.group(2) or 0)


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


def chain(prefix, first, depth):
    """Objects nested depth deep, the one at depth d (the top object's members at 2) under prefix followed
    by the character 0x40 ^ d, from depth first: names whose last byte differs as their depths do."""
    names = [json.dumps(prefix + chr(0x40 ^ d)) for d in range(first, first + depth)]
    return ":{".join(names) + ":{" + "}" * depth


def zeros_and_chain(zeros, pad=SHAPE_A[1]):
    """The default machine with "aSaB", an array of zeros, then "aCaB" and the chain under it, 126
    objects deep, then "pad", a text of pad letters, put first."""
    return ('{"aSaB":[' + ",".join(["0"] * zeros) + "]," + chain("aCa", 2, 126) + ',"pad":"' + "x" * pad +
            '",' + machine()[1:] + "\n")


def members_and_chain(members, pad=SHAPE_B[1]):
    """The default machine after "qqB", an object of members "0":0, "1":0 and on, and "qq", the chain in
    it 61 objects deep; then "pad", a text of pad letters."""
    head = '{"qqB":{' + ",".join(f'"{i}":0' for i in range(members)) + '},"qq":{' + chain("qq", 3, 61) + "},"
    return head + machine()[1:-1] + ',"pad":"' + "x" * pad + '"}\n'


def with_faults(count):
    """The default machine whose "faults" holds count faults that match no packet: objects that keep
    room to grow, of 11 bytes each."""
    text = machine()
    at = text.index('"faults":[') + len('"faults":[')
    more = "," if count and text[at] != "]" else ""
    return text[:at] + ",".join([NO_MATCH] * count) + more + text[at:] + "\n"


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
        failures.append(f"{what}: a count of {high} is not refused for its heap")
    return low


def search(limited, row):
    """largest() for a (make, guess, what): the count and its failures."""
    make, guess, what = row
    failures = []
    return largest(limited, make, guess, failures, what), failures


def check_change(limited, what, text, change, refused, failures, outcomes=None):
    """The change on the text: refused with the file kept, or written; the next read answers. Where
    refused is None either may be, and the trace's mark tells which it was; outcomes, where given, gains
    (what, whether it was refused)."""
    command, refusal, code, success = change
    folder = state_cost_test.Folder(text)
    try:
        before = folder.state()
        out, got, marks = folder.run(limited, command.split())
        lines = out.splitlines()
        if refused is None:
            refused = COSTLY in marks
        if outcomes is not None:
            outcomes.append((what, refused))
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
    # The texts at the reader's limits: found first, a few searches at a time, then their changes.
    searches = [(with_objects, EMPTY_OBJECTS, "empty objects beside the controllers"),
                (at_the_size_limit, EMPTY_OBJECTS_AFTER_TEXTS, "empty objects after texts"),
                (zeros_and_chain, ZEROS, "zeros before a chain"),
                (members_and_chain, MEMBERS, "members before a chain"),
                (with_faults, FAULTS, "faults that match no packet")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        found = list(pool.map(functools.partial(search, limited), searches))
    beside, at_limit, zeros, members, faults = (count for count, _ in found)
    failures += [f for _, row in found for f in row]
    if len(at_the_size_limit(at_limit)) < state_cost_test.LARGEST_STATE * 15 // 16:
        failures.append(f"the text after texts takes {len(at_the_size_limit(at_limit))} bytes, not near the limit")
    # The faults one past those read are refused by their growing objects alone.
    by_bytes = constant("kReadCostPerByte") * len(with_faults(faults + 1)) + constant("kReadCostFixed")
    if by_bytes >= constant("kMaxStateCost"):
        failures.append(f"{faults + 1} faults: {by_bytes} bytes of heap by their text alone, not below the limit")
    texts = [
        ("the largest count of empty objects read", with_objects(beside), refused_unless_shrinking),
        ("the largest count of empty objects read after texts, near the size limit", at_the_size_limit(at_limit),
         refused_unless_shrinking),
        ("arrays nested as deep as read, beside the controllers", deep_beside(255), written),
        ("arrays nested as deep as read, in the first controller", deep_inside(253), written),
        (f"{SHAPE_A[0]} zeros before a chain", zeros_and_chain(SHAPE_A[0]), written),
        (f"{SHAPE_B[0]} members before a chain", members_and_chain(SHAPE_B[0]), written),
        ("the largest count of zeros before a chain read", zeros_and_chain(zeros), either),
        ("the largest count of members before a chain read", members_and_chain(members), either),
        ("the largest count of faults read", with_faults(faults), refused_if_adding),
    ]
    rows = [functools.partial(check_deepest, limited, "beside the controllers", deep_beside, 255),
            functools.partial(check_deepest, limited, "in the first controller", deep_inside, 253)]
    outcomes = []
    for what, text, refused in texts:
        for change in CHANGES:
            rows.append(functools.partial(check_change, limited, what, text, change, refused(change[0]),
                                          outcomes=outcomes))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        found = list(pool.map(state_cost_test.row_failures, rows))
    failures += [f for row in found for f in row]
    for failure in failures:
        print(failure)
    for what, _, refused in texts:
        if any(refused(change[0]) is None for change in CHANGES):
            refusals = [r for at, r in outcomes if at == what]
            print(f"{what}: {refusals.count(False)} written, {refusals.count(True)} refused")
    print(f"{len(rows)} rows ({beside} and {at_limit} empty objects, {zeros} zeros, {members} members, {faults} "
          f"faults): {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
