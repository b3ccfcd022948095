#!/usr/bin/env python3
"""Cost per command of arcocli against the simulator: median whole-process wall time, peak memory
and the number of library calls, on the default twelve-drive machine and on a large machine (four
controllers, each with 240 drives in eight enclosures and 64 virtual drives, the firmware maxima).

usage: bench/run_bench.py [--build DIR] [--runs N] [--sizes]

DIR is the build folder holding arcocli and libardlib.so (default: build). Every run gets a fresh
working directory; the library calls are the lines the simulator writes to its trace, in one more run
(the timed runs write no trace, which costs a file append per packet). The
peak memory (maximum resident set) is measured with GNU time (/usr/bin/time) when it is installed.
The writes start every run from the same machine, so each round changes it alike.

Last comes the library's fixed cost per packet: a bare 32-bit driver loads libardlib.so and sends
20,000 read packets (controller list and PCI location, in turn) on the default machine, without the
trace; the cost per packet is the time of its loop over 20,000.

--sizes runs the reports instead on generated machines of 1, 2, 4 and 8 controllers with 12, 60 and
240 drives each (a quarter as many virtual drives as drives), and prints for every command its time
and library calls on each machine, then their growth exponents: along the drives (12 to 240, at 8
controllers) and along the controllers (1 to 8, at 240 drives). An exponent of 1 is linear growth.

The runs are interleaved: each of the N rounds runs the floor once and then every command on both
machines, so a drift of the host over the run weighs on every command alike. The floor is a bare
32-bit program that loads a trivial library from its own directory, calls it and prints a line,
built here with g++ and the bench's target flags (TARGET_FLAGS: -m32 and 64-bit files and
times); it is the least any process that loads a library can cost.

Columns, one row per command and machine (the first row is the floor itself):
  command     the command, as given to arcocli
  machine     default or large
  median ms   median wall time of the whole process over the N rounds
  peak KiB    maximum resident set of one more run (n/a without GNU time)
  lib calls   library calls of one run (the median over the rounds)
  x floor     median ms over the floor's median ms (n/a when the floor cannot be built)
  x AdpCount  median ms over the median ms of -AdpCount on the same machine
  x NoLog     a legacy report's median ms over the median ms of the same report with -NoLog (no logs,
              no console copy file) on the same machine; each such report runs in every round with
              -NoLog too, and that run has a row of its own below the report's
"""
import argparse
import copy
import json
import math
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
SLOTS = 30          # drives per enclosure; 8 x 30 = 240 drives per controller
DRIVES = 240
FIRST_ENCLOSURE_ID = 240
SIZES_CONTROLLERS = (1, 2, 4, 8)
SIZES_DRIVES = (12, 60, 240)


def large_machine(controller_count=CONTROLLERS, drive_count=DRIVES):
    """The default machine's controller repeated, each with drive_count drives in enclosures of up to
    30 slots and a quarter as many arrays (of four drives, the last ones of three), one virtual drive
    each: 240 drives give 64 virtual drives, the firmware maxima."""
    base = json.load(open(DEFAULT_MACHINE))
    template = base["controllers"][0]
    enclosures = (drive_count + SLOTS - 1) // SLOTS
    slots = min(drive_count, SLOTS)
    vd_count = drive_count * 64 // 240
    wide = drive_count - 3 * vd_count
    controllers = []
    for c in range(controller_count):
        ctrl = copy.deepcopy(template)
        ctrl["libraryId"] = c
        ctrl["pci"]["bus"] = 2 + c
        ctrl["enclosures"] = [{"deviceId": FIRST_ENCLOSURE_ID + e, "index": e, "slots": slots}
                              for e in range(enclosures)]
        # Arrays mix SAS and SATA drives: the machine's saved configuration cannot be restored as it is.
        drives = []
        for e in range(enclosures):
            for s in range(slots):
                dev = e * slots + s
                if dev >= drive_count:
                    break
                sata = dev % 4 == 3
                drives.append({"deviceId": dev, "enclDeviceId": FIRST_ENCLOSURE_ID + e, "slot": s,
                               "coercedSize": 1952448512, "rawSize": 1953525168,
                               "interface": 3 if sata else 2, "media": 1 if dev % 8 == 7 else 0,
                               "sasAddress": "0x5000c500%02x%06x" % (c, dev),
                               "inquiry": {"vendor": "ATA" if sata else "VOR", "product": "HS1000S",
                                           "revision": "A1C3", "serial": "B%d%04d" % (c, dev)},
                               "seq": 1})
        ctrl["drives"] = drives
        # 240 drives: 64 arrays, 48 of four drives and 16 of three.
        arrays, vds, dev = [], [], 0
        for a in range(vd_count):
            width = 4 if a < wide else 3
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
    """(name, arguments on the default machine, arguments on the large one, kind): kind is "report"
    for the reports that --sizes grows, "one" for a command on a fixed part of the machine, "write"
    for a command that changes the machine."""
    one_enclosure = ",".join("%d:%d" % (FIRST_ENCLOSURE_ID, s) for s in range(SLOTS))
    default_enclosure = ",".join("252:%d" % s for s in range(12))

    def same(text, kind="report"):
        args = text.split()
        return (text, args, args, kind)

    return [
        same("-AdpCount"),
        same("-LDInfo -Lall -aALL"),
        ("-PDInfo (one enclosure)", ["-PDInfo", "-PhysDrv[%s]" % default_enclosure, "-a0"],
         ["-PDInfo", "-PhysDrv[%s]" % one_enclosure, "-a0"], "one"),
        same("-LDGetNum -aALL"),
        same("-PDList -aALL"),
        same("-LDPDInfo -aALL"),
        same("-CfgDsply -aALL"),
        same("-ShowSummary -aALL"),
        same("-AdpAlILog -aALL"),
        same("/c0 show", "one"),
        same("/c0 show J", "one"),
        same("/call show J"),
        same("/call show all J"),
        same("/call/eall/sall show all J"),
        same("/c0/bbu show all", "one"),
        same("-LDSetProp -NORA -Lall -aALL", "write"),
        same("-AdpSetProp CCRate 40 -aALL", "write"),
        same("/call/vall set rdcache=nora", "write"),
    ]


# A child forked from this interpreter would report the interpreter's memory as its own peak (the
# kernel keeps the pre-exec high-water mark), so the peak comes from GNU time when it is installed.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None

# How the bench builds its own programs and libraries: 32-bit, with 64-bit files and times, as the
# project's targets are (top CMakeLists.txt).
TARGET_FLAGS = ["-m32", "-D_FILE_OFFSET_BITS=64", "-D_TIME_BITS=64"]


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
    """Path of the floor program built in the folder, or None when g++ cannot build it with TARGET_FLAGS."""
    library = os.path.join(folder, "floor.cpp")
    program = os.path.join(folder, "floor-main.cpp")
    binary = os.path.join(folder, "floor")
    with open(library, "w") as f:
        f.write(FLOOR_LIBRARY)
    with open(program, "w") as f:
        f.write(FLOOR_PROGRAM)
    steps = [["g++"] + TARGET_FLAGS + ["-O2", "-shared", "-fPIC", "-o", os.path.join(folder, "libfloor.so"),
                                       library],
             ["g++"] + TARGET_FLAGS + ["-O2", "-o", binary, program, "-ldl"]]
    for step in steps:
        try:
            done = subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            return None
        if done.returncode != 0:
            return None
    return binary


PACKET_DRIVER = r"""
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include "wire/LibPacket.h"

// Sends COUNT read packets to the library at PATH, the controller list and the first controller's
// PCI location in turn, and prints the nanoseconds the loop took.
int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    void* handle = dlopen(argv[1], RTLD_NOW);
    if (!handle) {
        return 1;
    }
    wire::ProcessLibCommandFn entry = (wire::ProcessLibCommandFn)dlsym(handle, "ProcessLibCommand");
    if (!entry) {
        return 1;
    }
    long count = atol(argv[2]);
    wire::CtrlListBlock list;
    wire::PciLocationBlock pci;
    wire::LibPacket listPacket, pciPacket;
    memset(&listPacket, 0, sizeof listPacket);
    listPacket.type = wire::kPktTypeLibrary;
    listPacket.command = wire::kPktCmdListControllers;
    listPacket.dataLength = sizeof list;
    listPacket.dataAddress = uint32_t(uintptr_t(&list));
    memset(&pciPacket, 0, sizeof pciPacket);
    pciPacket.type = wire::kPktTypeController;
    pciPacket.command = wire::kPktCmdPciInfo;
    pciPacket.dataLength = sizeof pci;
    pciPacket.dataAddress = uint32_t(uintptr_t(&pci));
    entry(&listPacket);  // the first packet loads the state
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (long i = 0; i < count; ++i) {
        if (entry(i % 2 ? &pciPacket : &listPacket) != 0) {
            return 1;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("%lld\n", (long long)(end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec));
    return 0;
}
"""

PACKETS = 20000


def build_packet_driver(folder):
    """Path of the per-packet driver built in the folder, or None when g++ cannot build it with TARGET_FLAGS."""
    source = os.path.join(folder, "packet-driver.cpp")
    binary = os.path.join(folder, "packet-driver")
    with open(source, "w") as f:
        f.write(PACKET_DRIVER)
    step = ["g++"] + TARGET_FLAGS + ["-O2", "-std=c++17", "-I", os.path.join(ROOT, "src"), "-o", binary, source,
                                     "-ldl"]
    try:
        done = subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError:
        return None
    return binary if done.returncode == 0 else None


def packet_cost(driver, library):
    """Microseconds per packet of one driver run on a fresh copy of the default machine."""
    work = tempfile.mkdtemp(prefix="arco-bench-")
    try:
        state = os.path.join(work, "state.json")
        shutil.copy(DEFAULT_MACHINE, state)
        env = dict(os.environ, ARDSIM_STATE=state)
        env.pop("ARDSIM_TRACE", None)
        done = subprocess.run([driver, library, str(PACKETS)], cwd=work, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, universal_newlines=True)
        if done.returncode != 0:
            return None
        return int(done.stdout.split()[0]) / 1000.0 / PACKETS
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_once(binary, args, state_source, with_memory=False, traced=False):
    """Wall seconds, peak KiB (None unless asked and measurable) and library calls of one run."""
    work = tempfile.mkdtemp(prefix="arco-bench-")
    try:
        state = os.path.join(work, "state.json")
        trace = os.path.join(work, "trace.txt")
        memory = os.path.join(work, "peak.txt")
        shutil.copy(state_source, state)
        # The trace costs a file append per packet: only the counting runs write it.
        env = dict(os.environ, ARDSIM_STATE=state)
        env.pop("ARDSIM_TRACE", None)
        if traced:
            env["ARDSIM_TRACE"] = trace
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


def is_legacy_report(args, kind):
    """A legacy command that reads the machine: the one that -NoLog spares its logs and copy file."""
    return args[0].startswith("-") and kind != "write"


def ratio(value, base):
    return "%.1f" % (value / base) if base else "n/a"


def exponent(small, large, factor):
    if not small or not large:
        return "n/a"
    return "%.2f" % (math.log(large / small) / math.log(factor))


def run_sizes(binary, runs, scratch):
    machines = []
    for controllers in SIZES_CONTROLLERS:
        for drives in SIZES_DRIVES:
            path = os.path.join(scratch, "m%d-%d.json" % (controllers, drives))
            with open(path, "w") as f:
                json.dump(large_machine(controllers, drives), f)
            machines.append((controllers, drives, path))
    reports = [c for c in commands() if c[3] == "report"]
    walls = {}
    calls = {}
    for _ in range(max(runs, 1)):
        for name, _, args, _ in reports:
            for controllers, drives, path in machines:
                wall, _, count = run_once(binary, args, path, traced=True)
                walls.setdefault((name, controllers, drives), []).append(wall)
                calls.setdefault((name, controllers, drives), []).append(count)
    line = "%-26s %5s %6s %10s %10s"
    print(line % ("command", "ctrls", "drives", "median ms", "lib calls"))
    for name, _, _, _ in reports:
        for controllers, drives, _ in machines:
            key = (name, controllers, drives)
            print(line % (name, controllers, drives, "%.1f" % (statistics.median(walls[key]) * 1000.0),
                          "%d" % statistics.median(calls[key])))
    print()
    big_c, small_d, big_d = SIZES_CONTROLLERS[-1], SIZES_DRIVES[0], SIZES_DRIVES[-1]
    small_c = SIZES_CONTROLLERS[0]
    line = "%-26s %12s %12s %12s %12s"
    print("growth exponents: along the drives (%d to %d, %d controllers), along the controllers (%d to %d, "
          "%d drives)" % (small_d, big_d, big_c, small_c, big_c, big_d))
    print(line % ("command", "time/drives", "calls/drives", "time/ctrls", "calls/ctrls"))
    for name, _, _, _ in reports:
        def med(table, c, d):
            return statistics.median(table[(name, c, d)])
        print(line % (name,
                      exponent(med(walls, big_c, small_d), med(walls, big_c, big_d), big_d / small_d),
                      exponent(med(calls, big_c, small_d), med(calls, big_c, big_d), big_d / small_d),
                      exponent(med(walls, small_c, big_d), med(walls, big_c, big_d), big_c / small_c),
                      exponent(med(calls, small_c, big_d), med(calls, big_c, big_d), big_c / small_c)))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", action="store_true", help="growth of the reports with the machine's size")
    opts = ap.parse_args()
    build = os.path.abspath(opts.build)
    binary = os.path.join(build, "arcocli")
    if not os.access(binary, os.X_OK):
        sys.exit("no arcocli in %s (build first)" % opts.build)

    scratch = tempfile.mkdtemp(prefix="arco-bench-machines-")
    try:
        if opts.sizes:
            run_sizes(binary, opts.runs, scratch)
            return
        large = os.path.join(scratch, "large.json")
        with open(large, "w") as f:
            json.dump(large_machine(), f)
        floor = build_floor(scratch)
        driver = build_packet_driver(scratch)
        library = os.path.join(build, "libardlib.so")
        rows = []
        for name, default_args, large_args, kind in commands():
            for label, args, source in (("default", default_args, DEFAULT_MACHINE),
                                        ("large", large_args, large)):
                row = {"name": name, "machine": label, "binary": binary, "args": args, "source": source,
                       "walls": [], "calls": []}
                rows.append(row)
                if is_legacy_report(args, kind):
                    row["nolog"] = {"name": name + " -NoLog", "machine": label, "binary": binary,
                                    "args": args + ["-NoLog"], "source": source, "walls": [], "calls": []}
                    rows.append(row["nolog"])
        floor_walls = []
        packet_us = []
        for _ in range(max(opts.runs, 1)):
            if floor:
                floor_walls.append(run_once(floor, [], DEFAULT_MACHINE)[0])
            for row in rows:
                row["walls"].append(run_once(row["binary"], row["args"], row["source"])[0])
            if driver:
                cost = packet_cost(driver, library)
                if cost is not None:
                    packet_us.append(cost)
        floor_ms = statistics.median(floor_walls) * 1000.0 if floor_walls else None
        adp_ms = {}
        for row in rows:
            row["ms"] = statistics.median(row["walls"]) * 1000.0
            _, row["peak"], row["calls"] = run_once(row["binary"], row["args"], row["source"], with_memory=True,
                                                    traced=True)
            if row["name"] == "-AdpCount":
                adp_ms[row["machine"]] = row["ms"]

        line = "%-30s %-8s %10s %12s %10s %8s %10s %8s"
        print(line % ("command", "machine", "median ms", "peak KiB", "lib calls", "x floor", "x AdpCount",
                      "x NoLog"))
        if floor_ms is not None:
            peak = run_once(floor, [], DEFAULT_MACHINE, with_memory=True)[1]
            print(line % ("(floor)", "-", "%.1f" % floor_ms, "%d" % peak if peak is not None else "n/a", 0,
                          "1.0", "n/a", "n/a"))
        for row in rows:
            peak_text = "%d" % row["peak"] if row["peak"] is not None else "n/a"
            nolog = "%.2f" % (row["ms"] / row["nolog"]["ms"]) if "nolog" in row else "n/a"
            print(line % (row["name"], row["machine"], "%.1f" % row["ms"], peak_text,
                          "%d" % row["calls"], ratio(row["ms"], floor_ms),
                          ratio(row["ms"], adp_ms.get(row["machine"])), nolog))
        if packet_us:
            print()
            print("library fixed cost per packet (%d read packets, default machine, no trace): median %.2f us, "
                  "min %.2f, max %.2f" % (PACKETS, statistics.median(packet_us), min(packet_us), max(packet_us)))
        else:
            print()
            print("library fixed cost per packet: n/a (the driver could not be built or run)")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
