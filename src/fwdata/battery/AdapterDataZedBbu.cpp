// Battery data and the summaries derived from the battery status word.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

#include "core/TableLookup.h"
#include "fwdata/battery/BbuStatusReading.h"
#include "wire/FwOpcodes.h"

namespace {

bool bit(u32 word, BbuStatusBit n) {
    return ((word >> n) & 1u) != 0;
}

// Per battery type: the status bits that count as a problem, and those that make it failed.
struct BbuTypeRule {
    u8 type;
    u32 problemMask;
    u32 failedMask;
};

const BbuTypeRule kBbuTypeRules[] = {
    {kBbuKelvo, kBbuProblemBitsKelvo, 0x00000C02},
    {kBbuMarrit, kBbuProblemBitsKelvo, 0x00000C02},
    {kBbuSorvel, kBbuProblemBitsSorvel, 0x00000C02},
    {kBbuLegacyZcr, kBbuProblemBitsLegacyZcr, 0x00000C00},
    {kBbuCacheOffload, kBbuProblemBitsCacheOffload, 0x00004A02},
};

// The rule of a battery type; null for types without one (nothing counts as a problem).
const BbuTypeRule* bbuTypeRule(u8 type) {
    return findRow(kBbuTypeRules, &BbuTypeRule::type, type);
}

} // namespace

bool AdapterDataZed::isBbuFitted() {
    return (cachedCtrlInfo()->hwPresent[0] & 0x01) != 0;
}

template <class O> int AdapterDataZed::getBbuStatusBit(u8 n, O* out) {
    return getBlockBit(BLOCK_BbuStatus, offsetof(BbuStatusBlock, fwStatus) + n / 8, n % 8, out);
}

int AdapterDataZed::getBbuHealth(u32* out) {
    if (out == nullptr) {
        return -1;
    }
    int s = loadBbuStatus();
    int i = loadCtrlInfo();
    if (i != 0) {
        return i;
    }
    if (!isBbuFitted()) {
        *out = 0;
        return 0;
    }
    if (s != 0) {
        *out = 0;
        return s;
    }
    const BbuStatusBlock* bbu = cachedBbuStatus();
    u32 w = bbu->fwStatus;
    u8 type = bbu->type;
    if (bit(w, kBbuPackMissing) || type == kBbuNone) {
        *out = 0;
        return s;
    }
    const BbuTypeRule* rule = bbuTypeRule(type);
    if (rule == nullptr || (w & rule->problemMask) == 0) {
        *out = 1;
        return s;
    }
    if (!(bit(w, kBbuLearnRequested) && bit(w, kBbuReplacePack))) {
        if ((w & rule->failedMask) != 0) {
            *out = 2;
        }
        return s;
    }
    if (bit(w, kBbuLearnActive)) {
        *out = 3;
        return s;
    }
    // Later matches override earlier ones.
    *out = 4;
    if (bit(w, kBbuCacheOffloadPremiumRequired)) {
        *out = 5;
    }
    if (bit(w, kBbuMicrocodeUpdateRequired)) {
        *out = 6;
    }
    if (bit(w, kBbuPackAboutToFail)) {
        *out = 7;
    }
    return s;
}

int AdapterDataZed::getBbuState(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadBbuStatusAndInfo();
    if (status != 0) {
        return status;
    }
    const BbuStatusBlock* bbu = cachedBbuStatus();
    u32 w = bbu->fwStatus;
    if (!isBbuFitted() || bbu->type == kBbuNone) {
        *out = 0;
    } else if (bit(w, kBbuReplacePack)) {
        *out = 1;
    } else if (bit(w, kBbuCapacityLow)) {
        *out = 2;
    } else if (bbu->type != kBbuLegacyZcr && (bit(w, kBbuLearnRequested) || bit(w, kBbuLearnActive) ||
                                              bit(w, kBbuDischarging) || bit(w, kBbuVoltageLow))) {
        *out = 3;
    } else if (bit(w, kBbuCacheOffloadPremiumRequired)) {
        *out = 4;
    } else if (bit(w, kBbuNoCacheOffloadSpace)) {
        *out = 5;
    } else if (bit(w, kBbuMicrocodeUpdateRequired)) {
        *out = 6;
    } else if (bit(w, kBbuI2cErrorsDetected)) {
        *out = 7;
    }
    return 0;
}

int AdapterDataZed::getBbuSummaryState(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    if (!isBbuFitted()) {
        *out = 1;
        return 0;
    }
    BbuStatusBlock fresh;
    status = readBbuStatusBlock(&fresh);
    if (status != 0) {
        return status;
    }
    u32 w = fresh.fwStatus;
    if (bit(w, kBbuPackMissing) || fresh.type == kBbuNone) {
        *out = 1;
        return 0;
    }
    if (const BbuTypeRule* rule = bbuTypeRule(fresh.type)) {
        if ((w & rule->problemMask) == 0) {
            *out = 0;
        }
        return 0;
    }
    if (bit(w, kBbuReplacePack) || bit(w, kBbuLearnRequested)) {
        if (bit(w, kBbuCacheOffloadPremiumRequired) || bit(w, kBbuMicrocodeUpdateRequired) ||
            bit(w, kBbuPackAboutToFail)) {
            *out = 4;
        }
    } else {
        *out = bit(w, kBbuLearnActive) ? 3 : 5;
    }
    return 0;
}

int AdapterDataZed::isBbuPresent(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    BbuStatusBlock fresh;
    int r = readBbuStatusBlock(&fresh);
    int i = loadCtrlInfo();
    if (i != 0) {
        return i;
    }
    if (r == 0) {
        *out = 1;
    } else if (r == kFwStatusNoHardware || !isBbuFitted()) {
        *out = 0;
    }
    return r;
}

int AdapterDataZed::getBbuFwStatus(u32* out) {
    if (out == nullptr) {
        return -1;
    }
    BbuStatusBlock fresh;
    int status = readBbuStatusBlock(&fresh);
    if (status == 0) {
        *out = fresh.fwStatus;
    }
    return status;
}

int AdapterDataZed::getBbuType(u8* out) {
    return getBlockField(BLOCK_BbuStatus, &BbuStatusBlock::type, out);
}

int AdapterDataZed::getBbuSubType(u8* out) {
    return getBlockField(BLOCK_BbuStatus, &BbuStatusBlock::subType, out);
}

int AdapterDataZed::loadBbuStatusAndInfo() {
    int status = loadBbuStatus();
    return status != 0 ? status : loadCtrlInfo();
}

template <class O, class F> int AdapterDataZed::fromFittedBbu(O* out, F compute) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadBbuStatusAndInfo();
    if (status == 0 && isBbuFitted()) {
        *out = static_cast<O>(compute(*cachedBbuStatus()));
    }
    return status;
}

int AdapterDataZed::getBbuTemperature(u8* out) {
    return fromFittedBbu(out, [](const BbuStatusBlock& bbu) { return bbu.temperature & 0xFF; });
}

int AdapterDataZed::isBbuTemperatureHigh(u32* out) {
    return fromFittedBbu(
        out, [](const BbuStatusBlock& bbu) { return bit(bbu.fwStatus, kBbuTemperatureHigh) ? 1 : 0; });
}

int AdapterDataZed::isBbuI2cErrorDetected(u8* out) {
    return getBbuStatusBit(kBbuI2cErrorsDetected, out);
}

int AdapterDataZed::isBbuTransparentLearn(u8* out) {
    return getBbuStatusBit(kBbuTransparentLearn, out);
}

int AdapterDataZed::getBbuRelativeStateOfCharge(u16* out) {
    return getBlockField(BLOCK_BbuCapacity, &BbuCapacityBlock::relativeStateOfCharge, out);
}

int AdapterDataZed::getBbuRemainingCapacity(u16* out) {
    return getBlockField(BLOCK_BbuCapacity, &BbuCapacityBlock::remainingCapacity, out);
}

int AdapterDataZed::getBbuFullChargeCapacity(u16* out) {
    return getBlockField(BLOCK_BbuCapacity, &BbuCapacityBlock::fullChargeCapacity, out);
}

int AdapterDataZed::getBbuAverageTimeToEmpty(u16* out) {
    return getBlockField(BLOCK_BbuCapacity, &BbuCapacityBlock::averageTimeToEmpty, out);
}

int AdapterDataZed::getBbuDeviceName(char** out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadBbuDesignInfo();
    if (status != 0) {
        return status;
    }
    // The name field need not hold a terminator: hand out a terminated copy.
    const char* name = cachedBbuDesignInfo()->deviceName;
    size_t n = strnlen(name, sizeof cachedBbuDesignInfo()->deviceName);
    std::memcpy(bbuDeviceName, name, n);
    bbuDeviceName[n] = '\0';
    *out = bbuDeviceName;
    return 0;
}

int AdapterDataZed::getAutoLearnPeriod(u32* out) {
    return getBlockField(BLOCK_BbuProperties, &BbuPropertiesBlock::autoLearnPeriod, out);
}

int AdapterDataZed::getNextLearnTime(u32* out) {
    return getBlockField(BLOCK_BbuProperties, &BbuPropertiesBlock::nextLearnTime, out);
}

int AdapterDataZed::getAutoLearnMode(u8* out) {
    return getBlockField(BLOCK_BbuProperties, &BbuPropertiesBlock::autoLearnMode, out);
}

int AdapterDataZed::setAutoLearnMode(const u8* value) {
    if (value == nullptr) {
        return -1;
    }
    int status = loadBbuProperties();
    if (status != 0) {
        return status;
    }
    cachedBbuProperties()->autoLearnMode = *value;
    return sendDcmd(kOpBbuPropertiesWrite, cachedBbuProperties(), sizeof(BbuPropertiesBlock));
}
