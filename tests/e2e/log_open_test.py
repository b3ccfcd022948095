#!/usr/bin/env python3
"""The cost of the log files, counted in system calls under strace.

Each line of the application log and the debug log, and each flush of the console copy's held texts,
is written by its own open of the file (O_WRONLY|O_CREAT|O_APPEND|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC and
O_LARGEFILE, the mark of 64-bit file offsets; mode 0600), then one fstat, one write and one close (a
copy of empty texts only: no write), and no other call names the file or touches the descriptor. The
copy is opened at most once per 64 KiB of it, once per log line and once more at the end. Exits 77
(skipped) when strace cannot trace the program.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

import run_case


LOGS = ("Karvo.log", "KrDbg.log", "QuelSAS.log")
FLAGS = {"O_WRONLY", "O_CREAT", "O_APPEND", "O_NOFOLLOW", "O_NONBLOCK", "O_CLOEXEC", "O_LARGEFILE"}
FSTATS = {"fstat", "fstat64", "statx", "fstatat64", "newfstatat"}
COPY_CHUNK = 64 * 1024
# Between them they write lines into all three files, the console copy many.
COMMANDS = [["-AdpAllInfo", "-a0"], ["-AdpEventLog", "-GetEvents", "-f", "ev.txt", "-a0"],
            ["/c0", "show", "events", "type=latest=2", "filter=info", "file=nodir/ev.txt"]]

CALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+|\?)")
OPEN = re.compile(r'^(?:AT_FDCWD, )?"([^"]*)", ([A-Z_|]+)(?:, (\d+))?$')


def trace_run(strace, binary, work, args):
    env = dict(os.environ)
    env.update({"ARDSIM_STATE": os.path.join(work, "ardsim-state.json"), "LC_ALL": "C", "TZ": "UTC"})
    trace = os.path.join(work, "strace.txt")
    p = subprocess.run([strace, "-f", "-qq", "-o", trace, binary] + args, cwd=work, env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=run_case.time_limit(20, binary))
    if not os.path.exists(trace) or p.returncode == 77:
        return None
    with open(trace, encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def check(lines, work, label, failures):
    """Every open of a log and what follows on its descriptor until its close."""
    open_fds = {}  # descriptor: (log name, calls so far)
    opens = {name: 0 for name in LOGS}
    for line in lines:
        m = CALL.match(line)
        if not m:
            continue
        name, args, result = m.groups()
        first = args.split(",", 1)[0].strip()
        if name in ("open", "openat"):
            o = OPEN.match(args)
            if o and os.path.basename(o.group(1)) in LOGS:
                log = os.path.basename(o.group(1))
                opens[log] += 1
                if set(o.group(2).split("|")) != FLAGS or o.group(3) != "0600":
                    failures.append(f"{label}: {log} opened with {o.group(2)}, {o.group(3)}")
                if result.isdigit():
                    open_fds[result] = (log, [])
                continue
        elif any(f'"{log}' in args or f'/{log}"' in args for log in LOGS):
            failures.append(f"{label}: {line}")
            continue
        if first in open_fds:
            log, calls = open_fds[first]
            calls.append(name)
            if name == "close":
                del open_fds[first]
                empty_copy = log == "QuelSAS.log" and len(calls) == 2
                if calls[0] not in FSTATS or not (empty_copy or calls[1:] == ["write", "close"]):
                    failures.append(f"{label}: {log}: {' '.join(calls)}, expected fstat write close")
    log_lines = 0
    for log in ("Karvo.log", "KrDbg.log"):
        path = os.path.join(work, log)
        lines_written = 0
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                lines_written = f.read().count("\n")
        if opens[log] != lines_written:
            failures.append(f"{label}: {log} opened {opens[log]} times for {lines_written} lines")
        log_lines += lines_written
    copy = os.path.join(work, "QuelSAS.log")
    copy_size = os.path.getsize(copy) if os.path.exists(copy) else 0
    most = -(-copy_size // COPY_CHUNK) + log_lines + 1
    if opens["QuelSAS.log"] > most:
        failures.append(f"{label}: QuelSAS.log opened {opens['QuelSAS.log']} times for {copy_size} bytes "
                        f"and {log_lines} log lines, at most {most}")
    return opens


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    strace = shutil.which("strace")
    if not strace:
        print("strace not found")
        return 77
    failures = []
    opened = {log: 0 for log in LOGS}
    for args in COMMANDS:
        work = tempfile.mkdtemp(prefix="arco-logopen-")
        try:
            lines = trace_run(strace, os.path.abspath(opts.binary), work, args)
            if lines is None:
                print("strace cannot trace here")
                return 77
            for log, count in check(lines, work, " ".join(args), failures).items():
                opened[log] += count
        finally:
            shutil.rmtree(work, ignore_errors=True)
    failures += [f"{log}: never written" for log, count in opened.items() if count == 0]
    for failure in failures:
        print(failure)
    print(f"{len(COMMANDS)} commands: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
