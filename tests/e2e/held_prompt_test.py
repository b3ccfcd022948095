#!/usr/bin/env python3
"""A run waiting at its paging prompt holds no lock; the waits of a run for the lock end within one
ARDSIM_LOCK_WAIT.

Each reader ends on a read of a block the tool writes back whole and then waits at its paging prompt.
While it waits, a writer on the same machine succeeds as a lone run does and its change is in the state
file; then the reader is let go and ends as a lone run does. A writer that finds the lock held by
another process all along fails with its failure text once one wait is spent, however many packets of
the run wait for the lock.
"""
import argparse
import fcntl
import json
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

import run_case

WAIT_MS = 5000  # what a writer waits for the lock in all; far beyond the lapse of a kept lock


def ctrl(doc):
    return doc["controllers"][0]


# (reader, writer, a line the writer prints, what the state holds after the writer)
ROWS = [
    (["/c0", "show", "rebuildrate", "page=1"], ["-AdpSetProp", "RebuildRate", "41", "-a0"],
     "Adapter 0: Set rebuild rate to 41% success.", lambda d: ctrl(d)["properties"]["rebuildRate"] == 41),
    (["-AdpGetProp", "RebuildRate", "-a0", "-Page", "1"], ["/c0", "set", "alarm=off"],
     "Status = Success", lambda d: ctrl(d)["alarm"]["state"] == 0),
    (["-AdpBIOS", "-Dsply", "-a0", "-Page", "1"], ["-AdpBIOS", "-Dsbl", "-a0"],
     "BIOS is Disabled on Adapter 0.", lambda d: ctrl(d)["bios"]["biosDisabled"] == 1),
    (["-AdpGetConnectorMode", "-ConnectorAll", "-a0", "-Page", "1"],
     ["-AdpSetConnectorMode", "-Internal", "-Connector1", "-a0"], "Adapter 0: Set Connector Mode successful.",
     lambda d: ctrl(d)["connectorModes"][1] == 1),
]


def read_until(fd, text, seconds):
    """What came from fd until text showed (or the time ran out)."""
    out = b""
    end = time.monotonic() + seconds
    while text.encode() not in out and time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the terminal's other side closed
                break
            if not chunk:
                break
            out += chunk
    return out.decode(errors="replace")


def run(binary, args, env, work):
    p = subprocess.run([binary] + args, cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=60)
    return p.returncode, p.stdout.decode(errors="replace")


def reader_row(binary, env, work, state, reader, writer, line, holds):
    errors = []
    run_case.write_state(None, [], state)
    alone = run(binary, reader, env, work)
    # On a terminal, as an administrator reads it: each page is out before the prompt waits.
    terminal, side = pty.openpty()
    proc = subprocess.Popen([binary] + reader, cwd=work, env=env, stdin=subprocess.PIPE, stdout=side, stderr=side)
    os.close(side)
    try:
        shown = read_until(terminal, "continue", 30)
        if "continue" not in shown:
            errors.append("no paging prompt:\n" + shown)
        code, out = run(binary, writer, env, work)
        if code != 0 or line not in out:
            errors.append("%s beside the prompt: exit %d\n%s" % (" ".join(writer), code, out))
        with open(state) as f:
            if not holds(json.load(f)):
                errors.append("%s: the state file does not hold the change" % " ".join(writer))
        proc.stdin.write(b"\n" * 200)
        proc.stdin.close()
        read_until(terminal, "\0", 60)
        proc.wait(timeout=60)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(terminal)
    if proc.returncode != alone[0]:
        errors.append("the reader exits %d, alone %d" % (proc.returncode, alone[0]))
    return [" ".join(reader) + ": " + e for e in errors]


def lock_held_all_along(binary, env, work, state):
    """/c0 set alarm=off reads the properties twice, keeping the lock, then changes the alarm: each packet
    finds the lock taken, and the run fails after one wait in all."""
    run_case.write_state(None, [], state)
    wait_ms = 1000
    with open(state + ".lock", "a+") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        start = time.monotonic()
        code, out = run(binary, ["/c0", "set", "alarm=off"], dict(env, ARDSIM_LOCK_WAIT=str(wait_ms)), work)
        waited = time.monotonic() - start
    errors = []
    if code != 0 or "Status = Failure" not in out or "Failed" not in out:
        errors.append("/c0 set alarm=off under a held lock: exit %d\n%s" % (code, out))
    if waited >= 2 * wait_ms / 1000:
        errors.append("the run waited %.1f s for the lock, more than one wait of %.1f s" % (waited, wait_ms / 1000))
    with open(state) as f:
        if ctrl(json.load(f))["alarm"]["state"] != 1:
            errors.append("the alarm changed although the run failed")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    work = tempfile.mkdtemp(prefix="arco-held-prompt-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        env = dict(os.environ, ARDSIM_STATE=state, ARDSIM_LOCK_WAIT=str(WAIT_MS), LC_ALL="C", TZ="UTC")
        env.pop("ARDSIM_TRACE", None)
        errors = []
        for reader, writer, line, holds in ROWS:
            errors += reader_row(opts.binary, env, work, state, reader, writer, line, holds)
        errors += lock_held_all_along(opts.binary, env, work, state)
        for e in errors:
            print(e)
        print("%d readers at their prompt, %d faults" % (len(ROWS), len(errors)))
        return 1 if errors else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
