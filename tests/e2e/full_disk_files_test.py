#!/usr/bin/env python3
"""Every command that writes a file named on its command line, into a full file system: the file can be
made, but every write fails with ENOSPC, which the buffered writes of a small file first meet at the
close. Each command fails with its failure text (legacy: a non-zero exit; object syntax: Status
Failure), leaves no file it made, and a save file that was there stays as it was, with nothing left
beside it.

A small tmpfs is mounted for the run; exits 77 (skipped) where mounting is not permitted.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import file_safety_test

WRITE_FAILED = " File write failed "
SAVE_FAILED = "Failed to get config data."
# The legacy rows fail with "File write failed", the save with its own text, the object rows with their
# status block.
TEXTS = {"configuration save": SAVE_FAILED}
KEEP = b"an earlier save\n"


def mount_tmpfs(where):
    p = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", where],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.returncode == 0


def fill(where):
    """Writes a filler file until the file system is full."""
    with open(os.path.join(where, "filler"), "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\0" * 4096)
        except OSError:
            pass
        try:
            while True:
                f.write(b"\0")
        except OSError:
            pass


def check_row(runner, work, full, row, failures):
    what, command, patches, refused_code = row
    name = os.path.join(full, "out.txt")
    for entry in os.listdir(work):
        path = os.path.join(work, entry)
        if os.path.isdir(path) and not os.path.ismount(path):
            shutil.rmtree(path)
        elif not os.path.isdir(path):
            os.unlink(path)
    out, code = runner.run(work, file_safety_test.words(command, name), patches)
    legacy = not command.startswith("/")
    text = TEXTS.get(what, WRITE_FAILED)
    if legacy and text not in out.splitlines():
        failures.append(f"{what}: printed\n{out}\nwithout {text!r}")
    if not legacy and "Status = Failure" not in out.splitlines():
        failures.append(f"{what}: printed\n{out}\nwithout Status = Failure")
    if legacy and code == 0 or not legacy and code != refused_code:
        failures.append(f"{what}: exit code {code}")
    left = sorted(set(os.listdir(full)) - {"filler"})
    if left:
        failures.append(f"{what}: left {left}")
    for entry in left:
        os.unlink(os.path.join(full, entry))


def check_kept_save(runner, work, full, failures):
    name = os.path.join(full, "c.bin")
    with open(name, "wb") as f:
        f.write(KEEP)
    fill(full)
    out, code = runner.run(work, ["-CfgSave", "-f", name, "-a0"], [])
    if SAVE_FAILED not in out.splitlines() or code == 0:
        failures.append(f"save over an earlier file: printed\n{out}\nexit code {code}")
    with open(name, "rb") as f:
        if f.read() != KEEP:
            failures.append("save over an earlier file: the earlier file changed")
    left = sorted(set(os.listdir(full)) - {"filler", "c.bin"})
    if left:
        failures.append(f"save over an earlier file: left {left}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    runner = file_safety_test.Runner(os.path.abspath(opts.binary))
    work = tempfile.mkdtemp(prefix="arco-full-")
    full = os.path.join(work, "full")
    os.mkdir(full, 0o700)
    if not mount_tmpfs(full):
        shutil.rmtree(work, ignore_errors=True)
        print("skipped: a tmpfs cannot be mounted here")
        return 77
    failures = []
    try:
        fill(full)
        rows = file_safety_test.ROWS
        for row in rows:
            check_row(runner, work, full, row, failures)
        os.unlink(os.path.join(full, "filler"))
        check_kept_save(runner, work, full, failures)
    finally:
        subprocess.run(["umount", full], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(failure)
    print(f"{len(rows) + 1} commands into a full file system: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
