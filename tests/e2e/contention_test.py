#!/usr/bin/env python3
"""Sixteen runs at a time on one state file: every run succeeds and no update is lost.

Sixteen writers, each setting a property of its own (eleven numbers in the legacy syntax, five
switches in the object syntax) SETS times in a row, all at once on one state. Every run must exit as
a lone run does and print its success text; afterwards every property holds its writer's last value,
a fault that counts the properties writes without firing has seen every one of them, and the state
file is compact JSON.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

import run_case

SETS = 8
PROPS_WRITE = "0x01020200"

# Legacy -AdpSetProp: (option, state member); set k gives the value 10 + k.
NUMBERS = [("RebuildRate", "rebuildRate"), ("PatrolReadRate", "patrolReadRate"), ("BgiRate", "bgiRate"),
           ("CCRate", "ccRate"), ("ReconRate", "reconRate"), ("CacheFlushInterval", "cacheFlushInterval"),
           ("SpinupDriveCount", "spinupDriveCount"), ("SpinupDelay", "spinupDelay"),
           ("PredFailPollInterval", "predFailPollInterval"), ("EccBucketSize", "eccBucketSize"),
           ("EccBucketLeakRate", "eccBucketLeakRate")]
# Object-syntax /c0 set: (keyword, state member, its value for on, for off); set k is on for odd k.
SWITCHES = [("ncq", "ncqDisabled", False, True), ("maintainpdfailhistory", "maintainPdFailHistory", 1, 0),
            ("restorehotspare", "restoreHotSpareOnInsert", 1, 0), ("batterywarning", "batteryWarning", 0, 1),
            ("abortcconerror", "abortCcOnError", 1, 0)]


def legacy_run(option, k):
    return ["-AdpSetProp", option, str(10 + k), "-a0"], 0, " to %d" % (10 + k)


def object_run(keyword, k):
    return ["/c0", "set", "%s=%s" % (keyword, "on" if k % 2 else "off")], 0, "Status = Success"


def writer(binary, env, work, runs, errors):
    for args, code, text in runs:
        p = subprocess.run([binary] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=run_case.time_limit(20, binary))
        out = p.stdout.decode(errors="replace")
        if p.returncode != code or text not in out:
            errors.append("%s: exit %d\n%s" % (" ".join(args), p.returncode, out))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    work = tempfile.mkdtemp(prefix="arco-contention-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        counting = {"faults": [{"opcode": PROPS_WRITE, "nth": 1000000000}]}
        run_case.write_state(None, [counting], state)
        # The runs wait for each other's lock: the waits of a run in all are a time limit too.
        env = dict(os.environ, ARDSIM_STATE=state, ARDSIM_LOCK_WAIT=str(run_case.time_limit(10000, opts.binary)),
                   LC_ALL="C", TZ="UTC")
        env.pop("ARDSIM_TRACE", None)
        plans = [[legacy_run(option, k) for k in range(1, SETS + 1)] for option, _ in NUMBERS]
        plans += [[object_run(keyword, k) for k in range(1, SETS + 1)] for keyword, _, _, _ in SWITCHES]
        errors = []
        threads = [threading.Thread(target=writer, args=(opts.binary, env, work, plan, errors)) for plan in plans]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

        with open(state) as f:
            text = f.read()
        doc = json.loads(text)
        if text != json.dumps(doc, separators=(",", ":"), ensure_ascii=False) + "\n":
            errors.append("the state file is not compact JSON")
        props = doc["controllers"][0].get("properties", {})
        for _, member in NUMBERS:
            if props.get(member) != 10 + SETS:
                errors.append("%s is %r, not %d" % (member, props.get(member), 10 + SETS))
        for _, member, on, off in SWITCHES:
            want = on if SETS % 2 else off
            if props.get(member) != want:
                errors.append("%s is %r, not %r" % (member, props.get(member), want))
        seen = doc["faults"][0].get("seen")
        if seen != len(plans) * SETS:
            errors.append("%r properties writes counted, not %d" % (seen, len(plans) * SETS))
        for e in errors:
            print(e)
        print("%d writers x %d sets, %d faults" % (len(plans), SETS, len(errors)))
        return 1 if errors else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
