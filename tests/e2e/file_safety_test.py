#!/usr/bin/env python3
"""Every command that writes a file named on its command line, against a name planted as a link to a
file, a dangling link, a FIFO (with and without a reader) and a directory; and the state's lock file
planted as one of those, as another user's file or as a file with a second name.

A planted name is refused as a file that cannot be opened is: the command prints what it prints for a
name in a missing folder and ends with the same exit code (non-zero for the legacy commands), nothing
blocks, the link's target is untouched, a dangling link's target is not made, and the FIFO receives
nothing. A fresh name under umask 000 is made a regular file of mode 0600.

A planted lock file is no lock: a change fails as it fails when the lock stays busy, with the state file
as it was and the reason in its trace line; a read is answered as a lone run answers it; nothing planted
is changed.
"""
import argparse
import fcntl
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

import run_case

EVENTS_CC = {"controllers": {"0": {"events": {"nextSeq": 7, "items": {
    "4": {"seq": 5, "time": 849432600, "code": 63, "class": 1, "locale": 1, "argType": 9,
          "args": "0500000000000000 01000000", "description": "Inconsistency on VD 1"},
    "5": {"seq": 6, "time": 849432660, "code": 63, "class": 1, "locale": 1, "argType": 9,
          "args": "0700000000000000 00000000", "description": "Inconsistency on VD 0"}}}}}}
AEC = {"controllers": {"0": {"aec": {"enabled": True, "segments": 3, "captured": 40}}}}

# (what, arguments with {} for the file name, patches, exit code when the file cannot be opened)
ROWS = [
    ("configuration save", "-CfgSave -f {} -a0", [], 1),
    ("summary file", "-ShowSummary -f {} -a0", [], 1),
    ("event file, all events", "-AdpEventLog -GetEvents -f {} -a0", [], 1),
    ("event file, since shutdown", "-AdpEventLog -GetSinceShutdown -f {} -a0", [], 1),
    ("event file, since reboot", "-AdpEventLog -GetSinceReboot -f {} -a0", [], 1),
    ("event file, deleted included", "-AdpEventLog -IncludeDeleted -f {} -a0", [], 1),
    ("event file, latest", "-AdpEventLog -GetLatest 2 -f {} -a0", [], 1),
    ("event file, inconsistencies", "-AdpEventLog -GetCCIncon -f {} -LALL -a0", [EVENTS_CC], 1),
    ("event capture file", "-AdpAEC -get -f {} -a0", [AEC], 1),
    ("performance monitor results", "-PerfMon -GetResults -f {} -a0", [], 1),
    ("performance monitor results as CSV", "-PerfMon -GetResults -Format csv -f {} -a0", [], 1),
    # The object syntax reports the failure in its status block and ends with 0; the inconsistencies go
    # to the console when the file cannot be opened.
    ("object event file", "/c0 show events filter=info file={}", [], 0),
    ("object event file, since reboot", "/c0 show events type=sincereboot filter=info file={}", [], 0),
    ("object event file, latest", "/c0 show events type=latest=2 filter=info file={}", [], 0),
    ("object event file, inconsistencies", "/c0 show events type=ccincon vd=0 filter=info file={}",
     [EVENTS_CC], 0),
]

KEEP = b"keep\n"


def plant_link(work, name):
    os.symlink("target", os.path.join(work, name))


def plant_dangling(work, name):
    os.symlink("nowhere", os.path.join(work, name))


def plant_fifo(work, name):
    os.mkfifo(os.path.join(work, name), 0o600)


def plant_directory(work, name):
    os.mkdir(os.path.join(work, name), 0o700)


# (what, planting, the type the name must still have, whether a reader holds the FIFO open)
PLANTS = [
    ("link to a file", plant_link, stat.S_IFLNK, False),
    ("dangling link", plant_dangling, stat.S_IFLNK, False),
    ("FIFO", plant_fifo, stat.S_IFIFO, False),
    ("FIFO with a reader", plant_fifo, stat.S_IFIFO, True),
    ("directory", plant_directory, stat.S_IFDIR, False),
]


class Runner:
    def __init__(self, binary):
        self.binary = binary

    def process(self, work, args, patches=(), umask=None, lock_wait=None, timeout=10, extra_env=None,
                preexec_fn=None):
        """The finished run of the program in the folder work, on its state (the default machine with the
        patches, when there are any) and trace there, with only the lock wait the caller gives; extra_env
        adds to the environment, preexec_fn runs in the child before the program. timeout is the run's
        time limit before the build's scale (run_case.time_limit)."""
        state = os.path.join(work, "ardsim-state.json")
        if patches:
            run_case.write_state(None, patches, state)
        env = dict(os.environ)
        for name in ("ARDSIM_LOCK_WAIT", "ARDSIM_TRACE_DECODED"):
            env.pop(name, None)
        env.update({"ARDSIM_STATE": state, "ARDSIM_TRACE": os.path.join(work, "ardsim-trace.txt"),
                    "LC_ALL": "C", "TZ": "UTC"})
        if lock_wait is not None:
            env["ARDSIM_LOCK_WAIT"] = str(lock_wait)
        env.update(extra_env or {})
        old = os.umask(umask) if umask is not None else None
        try:
            return subprocess.run([self.binary] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=run_case.time_limit(timeout, self.binary), preexec_fn=preexec_fn)
        finally:
            if old is not None:
                os.umask(old)

    def run(self, work, args, patches, umask=None, lock_wait=None):
        p = self.process(work, args, patches, umask, lock_wait)
        return p.stdout.decode("utf-8", errors="surrogateescape"), p.returncode


def words(command, name):
    return [w.replace("{}", name) for w in command.split()]


def check_row(runner, row, failures):
    what, command, patches, refused_code = row
    name = "out.txt"
    work = tempfile.mkdtemp(prefix="arco-files-")
    try:
        # What the command does today with a name that cannot be opened.
        reference, code = runner.run(work, words(command, "nodir/" + name), patches)
        reference = reference.replace("nodir/" + name, name)
        if code != refused_code:
            failures.append(f"{what}: a name in a missing folder ends with {code}, expected {refused_code}")
        for plant_what, plant, kind, reader in PLANTS:
            label = f"{what}, {plant_what}"
            for entry in os.listdir(work):
                path = os.path.join(work, entry)
                if os.path.isdir(path) and not os.path.islink(path):
                    shutil.rmtree(path)
                else:
                    os.unlink(path)
            with open(os.path.join(work, "target"), "wb") as f:
                f.write(KEEP)
            plant(work, name)
            fifo = None
            if reader:
                fifo = os.open(os.path.join(work, name), os.O_RDONLY | os.O_NONBLOCK)
            try:
                out, code = runner.run(work, words(command, name), patches)
            except subprocess.TimeoutExpired:
                failures.append(f"{label}: the command blocked")
                continue
            finally:
                got = b""
                if fifo is not None:
                    try:
                        got = os.read(fifo, 4096)
                    except BlockingIOError:
                        pass
                    os.close(fifo)
            if out != reference:
                failures.append(f"{label}: printed\n{out}\nexpected\n{reference}")
            if code != refused_code:
                failures.append(f"{label}: exit code {code}, expected {refused_code}")
            with open(os.path.join(work, "target"), "rb") as f:
                if f.read() != KEEP:
                    failures.append(f"{label}: the link's target was written")
            if os.path.lexists(os.path.join(work, "nowhere")):
                failures.append(f"{label}: the dangling link's target was made")
            info = os.lstat(os.path.join(work, name))
            if stat.S_IFMT(info.st_mode) != kind:
                failures.append(f"{label}: the name is no longer what was planted")
            if kind == stat.S_IFDIR and os.listdir(os.path.join(work, name)):
                failures.append(f"{label}: something was written into the directory")
            if got:
                failures.append(f"{label}: the FIFO received {got!r}")

        # A fresh name: a regular file only its owner may read and write, whatever the umask.
        shutil.rmtree(work)
        os.mkdir(work)
        runner.run(work, words(command, name), patches, umask=0)
        path = os.path.join(work, name)
        if not os.path.lexists(path):
            failures.append(f"{what}: a fresh name was not written")
        else:
            info = os.lstat(path)
            if not stat.S_ISREG(info.st_mode) or stat.S_IMODE(info.st_mode) != 0o600:
                failures.append(f"{what}: a fresh file has mode {oct(info.st_mode)}, expected a regular 0600")
    finally:
        shutil.rmtree(work, ignore_errors=True)


LOCK = "ardsim-state.json.lock"
LOCK_CHANGES = ["-AdpSetProp RebuildRate 41 -a0", "/c0 set alarm=off"]
LOCK_READS = ["-AdpGetProp RebuildRate -a0", "/c0 show"]
CLOCK = re.compile(r"^System Time = .*$", re.M)


def plant_foreign(work, name):
    with open(os.path.join(work, name), "wb") as f:
        f.write(KEEP)
    os.chown(os.path.join(work, name), 65534, 65534)


def plant_twin(work, name):
    with open(os.path.join(work, name), "wb") as f:
        f.write(KEEP)
    os.link(os.path.join(work, name), os.path.join(work, "twin"))


# (what, planting, what the trace line says of it)
LOCK_PLANTS = [
    ("dangling link", plant_dangling, "lock-link"),
    ("link to a file", plant_link, "lock-link"),
    ("directory", plant_directory, "lock-folder"),
    ("FIFO", plant_fifo, "lock-not-a-file"),
    ("another user's file", plant_foreign, "lock-owner"),
    ("file with a second name", plant_twin, "lock-links"),
]


def snapshot(work):
    """The planted names and the link's target as they stand: kind, owner, mode, names, content."""
    seen = {}
    for name in (LOCK, "target", "nowhere", "twin"):
        path = os.path.join(work, name)
        if not os.path.lexists(path):
            continue
        info = os.lstat(path)
        what = (info.st_mode, info.st_uid, info.st_gid, info.st_nlink, info.st_ino)
        if stat.S_ISLNK(info.st_mode):
            what += (os.readlink(path),)
        elif stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                what += (f.read(),)
        elif stat.S_ISDIR(info.st_mode):
            what += (sorted(os.listdir(path)),)
        seen[name] = what
    return seen


def run_traced(runner, work, command, lock_wait=None):
    trace = os.path.join(work, "ardsim-trace.txt")
    if os.path.exists(trace):
        os.unlink(trace)
    out, code = runner.run(work, command.split(), [], lock_wait=lock_wait)
    with open(trace) as f:
        return CLOCK.sub("System Time = -", out), code, f.read()


def lock_references(runner):
    """A change's output and trace when the lock stays busy, and a read's output alone."""
    work = tempfile.mkdtemp(prefix="arco-lock-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        failed, alone = {}, {}
        for command in LOCK_CHANGES:
            run_case.write_state(None, [], state)
            with open(os.path.join(work, LOCK), "a+") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                failed[command] = run_traced(runner, work, command, lock_wait=0)
        run_case.write_state(None, [], state)
        for command in LOCK_READS:
            alone[command] = run_traced(runner, work, command)[:2]
        return failed, alone
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_lock_plant(runner, plant_row, failed, alone, failures):
    what, plant, reason = plant_row
    work = tempfile.mkdtemp(prefix="arco-lock-")
    try:
        state = os.path.join(work, "ardsim-state.json")
        run_case.write_state(None, [], state)
        with open(os.path.join(work, "target"), "wb") as f:
            f.write(KEEP)
        plant(work, LOCK)
        planted = snapshot(work)
        for command in LOCK_CHANGES:
            label = f"lock file planted as {what}, {command}"
            with open(state, "rb") as f:
                before = f.read()
            try:
                out, code, trace = run_traced(runner, work, command)
            except subprocess.TimeoutExpired:
                failures.append(f"{label}: the command blocked")
                continue
            busy_out, busy_code, busy_trace = failed[command]
            if (out, code) != (busy_out, busy_code):
                failures.append(f"{label}: exit {code}\n{out}\nexpected exit {busy_code}\n{busy_out}")
            with open(state, "rb") as f:
                if f.read() != before:
                    failures.append(f"{label}: the state file changed")
            if trace != busy_trace.replace("STATE=busy", "STATE=" + reason):
                failures.append(f"{label}: traced\n{trace}\nexpected the busy run's trace with STATE={reason}")
        for command in LOCK_READS:
            label = f"lock file planted as {what}, {command}"
            try:
                got = run_traced(runner, work, command)[:2]
            except subprocess.TimeoutExpired:
                failures.append(f"{label}: the command blocked")
                continue
            if got != alone[command]:
                lone_out, lone_code = alone[command]
                failures.append(f"{label}: exit {got[1]}\n{got[0]}\nalone exit {lone_code}\n{lone_out}")
        if snapshot(work) != planted:
            failures.append(f"lock file planted as {what}: changed from {planted} to {snapshot(work)}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    runner = Runner(os.path.abspath(opts.binary))
    failures = []
    for row in ROWS:
        check_row(runner, row, failures)
    failed, alone = lock_references(runner)
    for plant_row in LOCK_PLANTS:
        if plant_row[1] is plant_foreign and os.geteuid() != 0:
            print("another user's lock file skipped: only root gives a file away")
            continue
        check_lock_plant(runner, plant_row, failed, alone, failures)
    for failure in failures:
        print(failure)
    print(f"{len(ROWS)} commands, {len(PLANTS)} plants each; {len(LOCK_PLANTS)} planted lock files: "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
