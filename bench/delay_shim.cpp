// A stand-in for libardlib.so, put beside a copy of arcocli: it forwards every packet to the real library
// and waits after a chosen firmware packet, so that a run can be held between its read and its write.
//   ARCO_BENCH_LIB           the real library (an absolute path)
//   ARCO_BENCH_DELAY_OPCODE  the firmware opcode (hex) after which the run waits
//   ARCO_BENCH_DELAY_MS      how long it waits
//   ARCO_BENCH_DELAY_NTH     only after the Nth packet of that opcode (0 or unset: after every one)
//   ARCO_BENCH_DELAY_SPIN    1: the wait spins instead of sleeping, so the run stays busy
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "sim/monotonic_clock.h"
#include "wire/FwPackets.h"
#include "wire/LibPacket.h"

namespace {

wire::ProcessLibCommandFn realEntry() {
    static wire::ProcessLibCommandFn entry = nullptr;
    if (!entry) {
        const char* path = getenv("ARCO_BENCH_LIB");
        void* handle = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!handle) {
            fprintf(stderr, "delay shim: cannot load %s\n", path ? path : "(ARCO_BENCH_LIB unset)");
            return nullptr;
        }
        entry = (wire::ProcessLibCommandFn)dlsym(handle, "ProcessLibCommand");
    }
    return entry;
}

long envNumber(const char* name, int base) {
    const char* text = getenv(name);
    return text ? strtol(text, nullptr, base) : 0;
}

void wait() {
    const int64_t ns = int64_t(envNumber("ARCO_BENCH_DELAY_MS", 10)) * 1000000;
    if (envNumber("ARCO_BENCH_DELAY_SPIN", 10) == 1) {
        // Against the clock, so that a stop in the middle does not lengthen it.
        const int64_t end = sim::monotonicNs() + ns;
        while (sim::monotonicNs() < end) {
        }
        return;
    }
    timespec pause{time_t(ns / 1000000000), long(ns % 1000000000)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// The opcode of a firmware command packet (6/3), 0 for any other packet.
uint32_t firmwareOpcode(const void* packet) {
    const wire::LibPacket* p = static_cast<const wire::LibPacket*>(packet);
    if (p->type != wire::kPktTypeFirmware || p->command != wire::kPktCmdFirmware ||
        p->dataLength < sizeof(wire::FwCmdBlock) || p->dataAddress == 0) {
        return 0;
    }
    return reinterpret_cast<const wire::FwCmdBlock*>(uintptr_t(p->dataAddress))->opcode;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int ProcessLibCommand(void* packet) {
    wire::ProcessLibCommandFn entry = realEntry();
    if (!entry) {
        return 1;
    }
    // Taken before the call: the library may write into the block.
    const uint32_t opcode = packet ? firmwareOpcode(packet) : 0;
    const int status = entry(packet);
    const char* text = getenv("ARCO_BENCH_DELAY_OPCODE");
    const uint32_t wanted = text ? uint32_t(strtoul(text, nullptr, 16)) : 0;
    static long seen = 0;
    if (wanted != 0 && opcode == wanted) {
        const long nth = envNumber("ARCO_BENCH_DELAY_NTH", 10);
        if (++seen == nth || nth <= 0) {
            wait();
        }
    }
    return status;
}
