#!/usr/bin/env python3
"""Saved configurations whose head claims more than a controller holds.

A restore file of 2.1, 2.5, 3.5 and 4.5 GB (a sparse file whose head agrees with its size) is refused
as an unsound file is, before any of its data is read: the same output and exit code, under an address
space far smaller than the file, with the state file as it was and no configuration or property write
in the simulator's trace. So is a configuration saved from the machine with its data grown to one byte
past the largest configuration (kLargestConfigSize, read from its header), its head, size word and
checksum to match: sound but for its length, it is refused by that bound alone (the 4.5 GB head's 32-bit
length cannot agree with its size, which refuses it first). A configuration saved from the machine is
restored under the same limit.

A row the file system cannot hold as a sparse file says so and is skipped; exits 77 when no row could
run.
"""
import argparse
import os
import re
import resource
import shutil
import struct
import sys
import tempfile

import file_safety_test
import run_case

STATE = "ardsim-state.json"
TRACE = "ardsim-trace.txt"
REFUSED = "Failed to restore config data."
SIGNATURE = b"VIZIRUVAVIVIDUZARI"
VERSION = b"1.00.00"
HEAD = 88  # the file's head, before the data
OVERHEAD = 152  # the head and the controller properties after the data
CONFIG_DATA = os.path.join(run_case.HERE, "..", "..", "src", "wire", "blocks", "ConfigData.h")
# Far below any claimed size, far above what a run takes.
ADDRESS_SPACE = 384 << 20
# (what, bytes the file claims and has)
ROWS = [
    ("2.1 GB", 2_100_000_000),
    ("2.5 GB", 2_500_000_000),
    ("3.5 GB", 3_500_000_000),
    ("4.5 GB", 4_500_000_000),
]


class Skip(Exception):
    pass


def mark(name):
    """The trace's word for the opcode."""
    return "op=0x%08X" % run_case.opcode(name)


WRITES = [mark("kOpConfigWrite"), mark("kOpCtrlPropsWrite")]


def head(size):
    """The file's 88-byte head for a file of size bytes; the 32-bit length keeps the low bits of one
    past 4 GiB."""
    return (VERSION.ljust(8, b"\0") + SIGNATURE.ljust(32, b"\0") +
            struct.pack("<IIQ", (size - OVERHEAD) & 0xFFFFFFFF, 0, size) + bytes(32))


def largest_config_size():
    """kLargestConfigSize, as the static_assert of src/wire/blocks/ConfigData.h pins it."""
    with open(CONFIG_DATA, encoding="utf-8") as f:
        return int(re.search(r"kLargestConfigSize == (\d+)", f.read()).group(1))


def grown(saved, length):
    """The saved file with its configuration data grown to length bytes by zeros after the records, the
    data's size word, the head's length, checksum and total to match."""
    old = struct.unpack_from("<I", saved, 40)[0]
    data = bytearray(saved[HEAD:HEAD + old]) + bytes(length - old)
    struct.pack_into("<I", data, 0, length)
    checksum = -sum(struct.unpack_from("<%dI" % (length // 4), data)) & 0xFFFFFFFF
    head = bytearray(saved[:HEAD])
    struct.pack_into("<IIQ", head, 40, length, checksum, length + OVERHEAD)
    return bytes(head) + bytes(data) + saved[HEAD + old:]


def plant(path, size):
    """A sparse file of size bytes that starts with its head."""
    try:
        with open(path, "wb") as f:
            f.write(head(size))
            f.truncate(size)
        info = os.stat(path)
    except OSError as e:
        raise Skip(f"no file of {size} bytes can be made ({e.strerror})")
    if info.st_size != size or info.st_blocks * 512 > 1 << 20:
        raise Skip("the file system holds no sparse file")


def sanitized(binary):
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


class Limited:
    """Runs of the program that can take no more memory than address_space bytes: an address-space
    limit, or under the sanitizer runtime (which reserves more than that at its start) its largest
    allocation."""

    def __init__(self, binary, address_space=ADDRESS_SPACE):
        self.runner = file_safety_test.Runner(binary)
        self.asan = sanitized(binary)
        self.address_space = address_space

    def run(self, work, args):
        limit = self.address_space
        if self.asan:
            options = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "allocator_may_return_null=0",
                                           f"max_allocation_size_mb={limit >> 20}") if o)
            p = self.runner.process(work, args, extra_env={"ASAN_OPTIONS": options})
        else:
            p = self.runner.process(work, args, preexec_fn=lambda: resource.setrlimit(
                resource.RLIMIT_AS, (limit, limit)))
        out = p.stdout.decode("utf-8", errors="surrogateescape")
        err = p.stderr.decode("utf-8", errors="surrogateescape")
        return out, err, p.returncode


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def cleared_folder(limited):
    """A folder whose machine has no configuration, so that a restore sent would take."""
    work = tempfile.mkdtemp(prefix="arco-restore-")
    run_case.write_state(None, [], os.path.join(work, STATE))
    out, err, code = limited.run(work, ["-CfgClr", "-a0"])
    if code != 0:
        shutil.rmtree(work, ignore_errors=True)
        raise RuntimeError(f"the configuration was not cleared ({code}):\n{out}{err}")
    return work


def restore(limited, work, name):
    """The run restoring the file, whether it left the state as it was, and the writes it sent."""
    before = read(os.path.join(work, STATE))
    trace = os.path.join(work, TRACE)
    if os.path.exists(trace):
        os.unlink(trace)
    out, err, code = limited.run(work, ["-CfgRestore", "-f", name, "-a0"])
    writes = [line for line in read(trace).decode(errors="replace").splitlines()
              if any(op in line.split() for op in WRITES)]
    return (out, err, code), read(os.path.join(work, STATE)) == before, writes


def check_saved(limited, failures):
    """A configuration saved from the machine is restored once it is cleared: the refused answer of an
    unsound file and the saved file, or None."""
    work = tempfile.mkdtemp(prefix="arco-restore-")
    try:
        run_case.write_state(None, [], os.path.join(work, STATE))
        out, err, code = limited.run(work, ["-CfgSave", "-f", "saved.cfg", "-a0"])
        if code != 0:
            failures.append(f"saving the configuration ended with {code}:\n{out}{err}")
            return None
        saved = read(os.path.join(work, "saved.cfg"))
        limited.run(work, ["-CfgClr", "-a0"])
        (out, err, code), _, writes = restore(limited, work, "saved.cfg")
        if code != 0 or not any(mark("kOpConfigWrite") in w.split() for w in writes):
            failures.append(f"the saved configuration was not restored ({code}):\n{out}{err}")
        with open(os.path.join(work, "unsound.cfg"), "wb") as f:
            f.write(head(OVERHEAD + 64))
        refused, kept, writes = restore(limited, work, "unsound.cfg")
        if REFUSED not in refused[0] or refused[2] != 1 or not kept or writes:
            failures.append(f"an unsound file was not refused: {refused}, state kept {kept}, writes {writes}")
        return refused, saved
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_row(limited, row, refused, failures):
    """The file the row's make writes is refused as an unsound one, on a machine it would restore to."""
    what, make = row
    work = cleared_folder(limited)
    try:
        make(os.path.join(work, "big.cfg"))
        (out, err, code), kept, writes = restore(limited, work, "big.cfg")
        if (out, code) != (refused[0], refused[2]) or err:
            failures.append(f"{what}: printed\n{out}{err}\nexit code {code}, expected\n{refused[0]}\n"
                            f"exit code {refused[2]}")
        if not kept:
            failures.append(f"{what}: the state file changed")
        if writes:
            failures.append(f"{what}: sent {writes}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", required=True)
    opts = ap.parse_args()
    limited = Limited(os.path.abspath(opts.binary))
    failures = []
    found = check_saved(limited, failures)
    rows = [(what, lambda path, size=size: plant(path, size)) for what, size in ROWS]
    rows.append(("one byte past the largest configuration",
                 lambda path: write(path, grown(found[1], largest_config_size() + 1))))
    ran = 0
    for row in rows:
        if found is None:
            break
        try:
            check_row(limited, row, found[0], failures)
            ran += 1
        except Skip as e:
            print(f"{row[0]}: skipped, {e}")
    for failure in failures:
        print(failure)
    print(f"{ran} of {len(rows)} restore sizes: {len(failures)} failures")
    if failures:
        return 1
    return 0 if ran else 77


if __name__ == "__main__":
    sys.exit(main())
