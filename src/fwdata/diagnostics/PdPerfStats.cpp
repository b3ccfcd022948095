// Drive statistics reads: the statistics block, its extended form and the response-time histogram.
#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/FwOpcodes.h"
#include "fwdata/drives/PdDataZed.h"
#include "wire/blocks/PdPerfStats.h"

int PdDataZed::readPerfStats(u32 type, void* buffer, u32 length) {
    u32 ref = 0;
    int status = getPdRef(&ref);
    if (status != 0) {
        return status;
    }
    DcmdZedDpParams params(kOpDpmStatsRead, ref, type, 0, buffer, length);
    return controller->sendCommand(&params);
}

int PdDataZed::getPerfStats(u32 type, void* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 block[kLenPdPerfStats] = {};
    int status = readPerfStats(type, block, sizeof block);
    if (status == 0) {
        std::memcpy(out, block, sizeof block);
    }
    return status;
}

int PdDataZed::getPerfStatsEx(u32 type, void* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 block[kLenPdPerfStatsExFull] = {};
    const u32 length = pdPerfStatsExLength(type);
    int status = readPerfStats(type, block, length);
    if (status == 0) {
        std::memcpy(out, block, length);
    }
    return status;
}

int PdDataZed::getPerfHistogram(void* out) {
    if (out == nullptr) {
        return -1;
    }
    // The reply lands in out itself.
    std::memset(out, 0, kLenPdPerfHistogram);
    return readPerfStats(kPdPerfTypeHistogram, out, kLenPdPerfHistogram);
}
