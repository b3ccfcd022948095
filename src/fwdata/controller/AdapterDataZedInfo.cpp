// Controller information block: identity texts, counts, limits and capability queries.
#include "fwdata/controller/AdapterDataZed.h"
#include "fwdata/SectionRows.h"

#include <cstring>

namespace {

// The tool's own compatibility level, in both directions.
const u16 kAppCompatibilityLevel = 0;
const u8 kDefaultMaxVdPerArray = 16;
const u16 kDefaultWord1996 = 16;
const u8 kSecurityRebootRequiredBit = 6;

} // namespace

// A field of the information block, where 0 stands for a default.
template <class F> int AdapterDataZed::getInfoFieldOr(F CtrlInfoBlock::*field, F zeroMeans, F* out) {
    F value = 0;
    int status = out == nullptr ? -1 : getBlockField(BLOCK_CtrlInfo, field, &value);
    if (status == 0) {
        *out = value != 0 ? value : zeroMeans;
    }
    return status;
}

int AdapterDataZed::getFwCompatibility(u16 CtrlInfoBlock::*fwLevel, bool updateWhenHigher, u8* needsUpdate,
                                       u16* fwVersion, u16* appVersion) {
    if (needsUpdate == nullptr || fwVersion == nullptr || appVersion == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status == 0) {
        *fwVersion = cachedCtrlInfo()->*fwLevel;
        *appVersion = kAppCompatibilityLevel;
        bool update = updateWhenHigher ? *fwVersion > *appVersion : *fwVersion < *appVersion;
        *needsUpdate = update ? 1 : 0;
    }
    return status;
}

#define CTRL_INFO_BIT(query, OutT, byte, bit)                                                                \
    static_assert(byte < sizeof(CtrlInfoBlock), "bit inside the block");                                     \
    int AdapterDataZed::query(OutT* out) {                                                                   \
        return getBlockBit(BLOCK_CtrlInfo, byte, bit, out);                                                  \
    }
#include "fwdata/controller/AdapterInfoBits.def"

int AdapterDataZed::findImageVersion(const char* name, size_t nameLength, std::string* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    const size_t room = sizeof info->imageComponents / sizeof info->imageComponents[0];
    // The count is bounded by the table's room.
    u32 count = info->imageComponentCount;
    for (u32 i = 0; i < count && i < room; ++i) {
        const auto& entry = info->imageComponents[i];
        if (std::memcmp(entry.name, name, nameLength) == 0) {
            *out = fieldText(entry.version, sizeof entry.version);
            return 0;
        }
    }
    return -1;
}

int AdapterDataZed::getFwVersion(std::string* out) {
    return findImageVersion("APP", 3, out);
}

int AdapterDataZed::getBiosVersion(std::string* out) {
    return findImageVersion("BIOS", 4, out);
}

int AdapterDataZed::getBootBlockVersion(std::string* out) {
    return findImageVersion("BTBL", 4, out);
}

int AdapterDataZed::getProductName(std::string* out) {
    return fromCtrlInfo(out, [](const CtrlInfoBlock& info) {
        return fieldText(info.productName, sizeof info.productName);
    });
}

int AdapterDataZed::getFwPackageBuild(std::string* out) {
    return fromCtrlInfo(out, [](const CtrlInfoBlock& info) {
        return fieldText(info.packageBuild, sizeof info.packageBuild);
    });
}

int AdapterDataZed::getBackendPortCount(u8* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::backendPortCount, out);
}

int AdapterDataZed::getMaxVdCount(u8* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::maxVdCount, out);
}

int AdapterDataZed::getVdPresentCount(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::vdPresentCount, out);
}

int AdapterDataZed::getPdPresentCount(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::pdPresentCount, out);
}

int AdapterDataZed::getMemUncorrectableErrorCount(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::memUncorrectableErrors, out);
}

int AdapterDataZed::getEccBucketCount(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::eccBucketCount, out);
}

int AdapterDataZed::getCtrlInfoWord1926(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::word1926, out);
}

int AdapterDataZed::getKeyMgmtMode(u8* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::keyMgmtMode, out);
}

int AdapterDataZed::getMaxSscSize(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::maxSscSize, out);
}

int AdapterDataZed::getCurrentSscSize(u16* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::currentSscSize, out);
}

int AdapterDataZed::getMaxVdPerArray(u8* out) {
    return getInfoFieldOr(&CtrlInfoBlock::maxVdPerArray, kDefaultMaxVdPerArray, out);
}

int AdapterDataZed::getEffectiveMaxVdPerArray(u8* out) {
    return fromCtrlInfo(out, [](const CtrlInfoBlock& info) {
        return info.altMaxVdPerArray != 0 ? info.altMaxVdPerArray : info.maxVdPerArray;
    });
}

int AdapterDataZed::getCtrlInfoWord1996(u16* out) {
    return getInfoFieldOr(&CtrlInfoBlock::word1996, kDefaultWord1996, out);
}

int AdapterDataZed::isSscSupported(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u16 maxSize = 0;
    int status = getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::maxSscSize, &maxSize);
    if (status == 0) {
        *out = maxSize != 0 ? 1 : 0;
    }
    return status;
}

int AdapterDataZed::isSrl3Supported(u8* out) {
    // The layout is never offered, whatever the controller's bit says.
    return fromCtrlInfo(out, [](const CtrlInfoBlock&) { return u8(0); });
}

int AdapterDataZed::getTemperature(u8 sensorBit, u8 CtrlInfoBlock::*degrees, u8* sensorPresent, u8* celsius) {
    if (sensorPresent == nullptr || celsius == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status == 0) {
        *sensorPresent = (cachedCtrlInfo()->hwPresent[1] >> sensorBit) & 1u;
        *celsius = cachedCtrlInfo()->*degrees;
    }
    return status;
}

int AdapterDataZed::getRocTemperature(u8* sensorPresent, u8* celsius) {
    return getTemperature(2, &CtrlInfoBlock::rocTemperature, sensorPresent, celsius);
}

int AdapterDataZed::getCtrlTemperature(u8* sensorPresent, u8* celsius) {
    return getTemperature(3, &CtrlInfoBlock::ctrlTemperature, sensorPresent, celsius);
}

int AdapterDataZed::getPerfMode(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 raw = 0;
    int status = getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::perfMode, &raw);
    if (status == 0) {
        *out = raw & 3u;
    }
    return status;
}

int AdapterDataZed::getPerfTunerValue(u8 mode, u8* first, u8* second) {
    // Both values of the pair must lie inside the block.
    const size_t room = sizeof(CtrlInfoBlock) - offsetof(CtrlInfoBlock, perfTuner);
    if (first == nullptr || second == nullptr || 2u * mode + 1u >= room) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status == 0) {
        // Modes past the eight pairs of the field index on into the block, as the firmware lays it out.
        const u8* tuner = reinterpret_cast<const u8*>(cachedCtrlInfo()) + offsetof(CtrlInfoBlock, perfTuner);
        *first = tuner[2 * mode];
        *second = tuner[2 * mode + 1];
    }
    return status;
}

int AdapterDataZed::getFwForwardCompatibility(u8* needsUpdate, u16* fwVersion, u16* appVersion) {
    return getFwCompatibility(&CtrlInfoBlock::fwForwardCompat, true, needsUpdate, fwVersion, appVersion);
}

int AdapterDataZed::getFwBackwardCompatibility(u8* needsUpdate, u16* fwVersion, u16* appVersion) {
    return getFwCompatibility(&CtrlInfoBlock::fwBackwardCompat, false, needsUpdate, fwVersion, appVersion);
}

u8 AdapterDataZed::isRealTimeSchedulerSupported() {
    if (loadCtrlInfo() != 0) {
        return 0;
    }
    return (cachedCtrlInfo()->caps1957 >> 7) & 1u;
}

int AdapterDataZed::isRebootRequiredForSecurity(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    // Read again so that this answer and every later query see the controller's current state.
    releaseBlock(BLOCK_CtrlInfo);
    return getBlockBit(BLOCK_CtrlInfo, offsetof(CtrlInfoBlock, securityStatus), kSecurityRebootRequiredBit,
                       out);
}

int AdapterDataZed::isLockKeyUnavailable(u8* out) {
    return fromCtrlInfo(out, [](const CtrlInfoBlock& info) {
        u8 security = info.securityStatus;
        bool assigned = (security >> 1) & 1u;
        return u8(!assigned ? 1 : ((security >> 2) & 1u));
    });
}
