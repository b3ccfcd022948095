#!/usr/bin/env python3
"""Cost per command of arcocli against the simulator: median whole-process wall time, peak memory
and the number of library calls, on the default twelve-drive machine and on a large machine (four
controllers, each with 240 drives in eight enclosures and 64 virtual drives, the firmware maxima).

usage: bench/run_bench.py [--build DIR] [--runs N]

DIR is the build folder holding arcocli and libardlib.so (default: build). Every run gets a fresh
working directory; the library calls are the lines the simulator writes to its trace. The
peak memory (maximum resident set) is measured with GNU time (/usr/bin/time) when it is installed.

The runs are interleaved: each of the N rounds runs the floor once and then every command on both
machines, so a drift of the host over the run weighs on every command alike. The floor is a bare
32-bit program that loads a trivial library from its own directory, calls it and prints a line,
built here with g++ -m32; it is the least any process that loads a library can cost.

Columns, one row per command and machine (the first row is the floor itself):
  command     the command, as given to arcocli
  machine     default or large
  median ms   median wall time of the whole process over the N rounds
  peak KiB    maximum resident set of one more run (n/a without GNU time)
  lib calls   library calls of one run (the median over the rounds)
  x floor     median ms over the floor's median ms (n/a when the floor cannot be built)
  x AdpCount  median ms over the median ms of -AdpCount on the same machine
"""
import argparse
import copy
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_MACHINE = os.path.join(ROOT, "tests", "e2e", "fixtures", "default-machine.json")

CONTROLLERS = 4
ENCLOSURES = 8
SLOTS = 30          # 8 x 30 = 240 drives per controller
VDS = 64
FIRST_ENCLOSURE_ID = 240


def large_machine():
    base = json.load(open(DEFAULT_MACHINE))
    template = base["controllers"][0]
    controllers = []
    for c in range(CONTROLLERS):
        ctrl = copy.deepcopy(template)
        ctrl["libraryId"] = c
        ctrl["pci"]["bus"] = 2 + c
        ctrl["enclosures"] = [{"deviceId": FIRST_ENCLOSURE_ID + e, "index": e, "slots": SLOTS}
                              for e in range(ENCLOSURES)]
        drives = []
        for e in range(ENCLOSURES):
            for s in range(SLOTS):
                dev = e * SLOTS + s
                sata = dev % 4 == 3
                drives.append({"deviceId": dev, "enclDeviceId": FIRST_ENCLOSURE_ID + e, "slot": s,
                               "coercedSize": 1952448512, "rawSize": 1953525168,
                               "interface": 3 if sata else 2, "media": 1 if dev % 8 == 7 else 0,
                               "sasAddress": "0x5000c500%02x%06x" % (c, dev),
                               "inquiry": {"vendor": "ATA" if sata else "VOR", "product": "HS1000S",
                                           "revision": "A1C3", "serial": "B%d%04d" % (c, dev)},
                               "seq": 1})
        ctrl["drives"] = drives
        # 64 arrays over the 240 drives: 48 of four drives, 16 of three.
        arrays, vds, dev = [], [], 0
        for a in range(VDS):
            width = 4 if a < 48 else 3
            arrays.append({"ref": a, "drives": list(range(dev, dev + width))})
            dev += width
            level = 6 if a % 16 == 0 else 0 if a % 16 == 1 else 5
            vds.append({"targetId": a, "name": "vd%02d" % a, "raidLevel": level, "stripe": 7,
                        "spans": [{"array": a}]})
        ctrl["arrays"] = arrays
        ctrl["vds"] = vds
        ctrl["spares"] = []
        controllers.append(ctrl)
    base["controllers"] = controllers
    return base


def commands():
    one_enclosure = ",".join("%d:%d" % (FIRST_ENCLOSURE_ID, s) for s in range(SLOTS))
    default_enclosure = ",".join("252:%d" % s for s in range(12))
    return [
        ("-LDInfo -Lall -aALL", ["-LDInfo", "-Lall", "-aALL"], ["-LDInfo", "-Lall", "-aALL"]),
        ("-PDInfo (one enclosure)", ["-PDInfo", "-PhysDrv[%s]" % default_enclosure, "-a0"],
         ["-PDInfo", "-PhysDrv[%s]" % one_enclosure, "-a0"]),
        ("-LDGetNum -aALL", ["-LDGetNum", "-aALL"], ["-LDGetNum", "-aALL"]),
        ("-AdpCount", ["-AdpCount"], ["-AdpCount"]),
        ("/c0 show", ["/c0", "show"], ["/c0", "show"]),
        ("/c0 show J", ["/c0", "show", "J"], ["/c0", "show", "J"]),
        ("/call show J", ["/call", "show", "J"], ["/call", "show", "J"]),
        ("/c0/bbu show all", ["/c0/bbu", "show", "all"], ["/c0/bbu", "show", "all"]),
    ]


# A child forked from this interpreter would report the interpreter's memory as its own peak (the
# kernel keeps the pre-exec high-water mark), so the peak comes from GNU time when it is installed.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


FLOOR_LIBRARY = r"""
extern "C" const char* floorLine() { return "floor"; }
"""

FLOOR_PROGRAM = r"""
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 32);
    if (n <= 0) {
        return 1;
    }
    path[n] = '\0';
    strcpy(strrchr(path, '/') + 1, "libfloor.so");
    void* handle = dlopen(path, RTLD_LAZY);
    if (!handle) {
        return 1;
    }
    const char* (*line)() = (const char* (*)())dlsym(handle, "floorLine");
    if (!line) {
        return 1;
    }
    puts(line());
    return 0;
}
"""


def build_floor(folder):
    """Path of the floor program built in the folder, or None when g++ -m32 cannot build it."""
    library = os.path.join(folder, "floor.cpp")
    program = os.path.join(folder, "floor-main.cpp")
    binary = os.path.join(folder, "floor")
    with open(library, "w") as f:
        f.write(FLOOR_LIBRARY)
    with open(program, "w") as f:
        f.write(FLOOR_PROGRAM)
    steps = [["g++", "-m32", "-O2", "-shared", "-fPIC", "-o", os.path.join(folder, "libfloor.so"), library],
             ["g++", "-m32", "-O2", "-o", binary, program, "-ldl"]]
    for step in steps:
        try:
            done = subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            return None
        if done.returncode != 0:
            return None
    return binary


def run_once(binary, args, state_source, with_memory=False):
    """Wall seconds, peak KiB (None unless asked and measurable) and library calls of one run."""
    work = tempfile.mkdtemp(prefix="arco-bench-")
    try:
        state = os.path.join(work, "state.json")
        trace = os.path.join(work, "trace.txt")
        memory = os.path.join(work, "peak.txt")
        shutil.copy(state_source, state)
        env = dict(os.environ, ARDSIM_STATE=state, ARDSIM_TRACE=trace)
        command = [binary] + args
        if with_memory and GNU_TIME:
            command = [GNU_TIME, "-f", "%M", "-o", memory] + command
        start = time.perf_counter()
        subprocess.run(command, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        peak = None
        if with_memory and GNU_TIME and os.path.exists(memory):
            with open(memory) as f:
                peak = int(f.read().split()[-1])
        calls = 0
        if os.path.exists(trace):
            with open(trace) as f:
                calls = sum(1 for _ in f)
        return wall, peak, calls
    finally:
        shutil.rmtree(work, ignore_errors=True)


def ratio(value, base):
    return "%.1f" % (value / base) if base else "n/a"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=5)
    opts = ap.parse_args()
    binary = os.path.join(os.path.abspath(opts.build), "arcocli")
    if not os.access(binary, os.X_OK):
        sys.exit("no arcocli in %s (build first)" % opts.build)

    scratch = tempfile.mkdtemp(prefix="arco-bench-machines-")
    try:
        large = os.path.join(scratch, "large.json")
        with open(large, "w") as f:
            json.dump(large_machine(), f)
        floor = build_floor(scratch)
        rows = []
        for name, default_args, large_args in commands():
            for label, args, source in (("default", default_args, DEFAULT_MACHINE),
                                        ("large", large_args, large)):
                rows.append({"name": name, "machine": label, "binary": binary, "args": args,
                             "source": source, "walls": [], "calls": []})
        floor_walls = []
        for _ in range(max(opts.runs, 1)):
            if floor:
                floor_walls.append(run_once(floor, [], DEFAULT_MACHINE)[0])
            for row in rows:
                wall, _, calls = run_once(row["binary"], row["args"], row["source"])
                row["walls"].append(wall)
                row["calls"].append(calls)
        floor_ms = statistics.median(floor_walls) * 1000.0 if floor_walls else None
        adp_ms = {}
        for row in rows:
            row["ms"] = statistics.median(row["walls"]) * 1000.0
            row["peak"] = run_once(row["binary"], row["args"], row["source"], with_memory=True)[1]
            if row["name"] == "-AdpCount":
                adp_ms[row["machine"]] = row["ms"]

        line = "%-26s %-8s %10s %12s %10s %8s %10s"
        print(line % ("command", "machine", "median ms", "peak KiB", "lib calls", "x floor", "x AdpCount"))
        if floor_ms is not None:
            peak = run_once(floor, [], DEFAULT_MACHINE, with_memory=True)[1]
            print(line % ("(floor)", "-", "%.1f" % floor_ms, "%d" % peak if peak is not None else "n/a", 0,
                          "1.0", "n/a"))
        for row in rows:
            peak_text = "%d" % row["peak"] if row["peak"] is not None else "n/a"
            print(line % (row["name"], row["machine"], "%.1f" % row["ms"], peak_text,
                          "%d" % statistics.median(row["calls"]), ratio(row["ms"], floor_ms),
                          ratio(row["ms"], adp_ms.get(row["machine"]))))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
