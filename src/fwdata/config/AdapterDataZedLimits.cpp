// RAID-level limits and strip sizes from the controller information, the policies a new virtual drive
// may take, and the manufacturing defaults it gets.
#include "fwdata/controller/AdapterDataZed.h"

#include <new>

namespace {

// RAID level codes of the queries.
enum : u8 {
    kRaid0 = 0,
    kRaid1 = 1,
    kRaid5 = 5,
    kRaid6 = 6,
    kRaid10 = 32,
    kRaid50 = 33,
    kRaid60 = 34,
    kPrl11 = 35,
};

const u8 kOemModeRaid6Minimum = 4;
const u32 kOemModeDiskCacheA = 7;
const u32 kOemModeDiskCacheB = 9;
const u8 kDiskCacheUnchanged = 0;
const u8 kDiskCacheDisabled = 2;
const u8 kJoinMirrorDisabledBit = 4;

u8 minDrives(u16 word) {
    return static_cast<u8>(word & 0x0F);
}

u16 maxDrives(u16 word) {
    return static_cast<u16>(word >> 4);
}

} // namespace

template <class F> int AdapterDataZed::makeList(ArrayList<unsigned char>** out, F fill) {
    if (out == nullptr) {
        return -1;
    }
    ArrayList<unsigned char>* list = new (std::nothrow) ArrayList<unsigned char>(4);
    if (list == nullptr) {
        return -1;
    }
    fill(list);
    *out = list;
    return 0;
}

int AdapterDataZed::getSupportedRaidLevels(ArrayList<unsigned char>** out) {
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    // The block is loaded, so the bit queries below send nothing and succeed.
    u8 r0 = 0, r1 = 0, r5 = 0, r6 = 0, spanning = 0;
    isRaid0Supported(&r0);
    isRaid1Supported(&r1);
    isRaid5Supported(&r5);
    isRaid6Supported(&r6);
    isSpanningSupported(&spanning);
    return makeList(out, [=](ArrayList<unsigned char>* list) {
        if (r0) {
            list->add(kRaid0);
        }
        if (r1) {
            list->add(kRaid1);
        }
        if (r5) {
            list->add(kRaid5);
        }
        if (r6) {
            list->add(kRaid6);
        }
        if (spanning) {
            if (r1) {
                list->add(kRaid10);
            }
            if (r5) {
                list->add(kRaid50);
            }
            if (r6) {
                list->add(kRaid60);
            }
        }
    });
}

int AdapterDataZed::getMinDrivesForRaidLevel(u8* out, u8 level) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    const u16* words = cachedCtrlInfo()->raidDriveLimits;
    u8 drives = 0;
    bool oemMinimum = false;
    switch (level) {
    case kRaid0:
        drives = minDrives(words[kLimitRaid0]);
        break;
    case kRaid1:
        drives = minDrives(words[kLimitRaid1]);
        break;
    case kRaid5:
        drives = minDrives(words[kLimitRaid5]);
        break;
    case kPrl11:
        drives = minDrives(words[kLimitPrl11]);
        break;
    case kRaid6:
        drives = minDrives(words[kLimitRaid6]);
        oemMinimum = true;
        break;
    // The spanned levels report the minimum per span.
    case kRaid10:
        drives = minDrives(words[kLimitRaid10]) >> 1;
        break;
    case kRaid50:
        drives = minDrives(words[kLimitRaid50]) >> 1;
        break;
    case kRaid60:
        drives = minDrives(words[kLimitRaid60]) >> 1;
        oemMinimum = true;
        break;
    default:
        return -1;
    }
    u32 mode = 0;
    if (oemMinimum && getOemMode(&mode) == 0 && mode == kOemModeDriveWording) {
        drives = kOemModeRaid6Minimum;
    }
    *out = drives;
    return 0;
}

int AdapterDataZed::getMaxDrivesForRaidLevel(u8* out, u8 level) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    u8 prl11 = 0;
    u32 mode = 0;
    isPrl11Supported(&prl11);
    getOemMode(&mode);
    const CtrlInfoBlock* info = cachedCtrlInfo();
    const u16* words = info->raidDriveLimits;
    u32 drives = 0;
    size_t spanned = 0;
    switch (level) {
    case kRaid0:
        drives = maxDrives(words[kLimitRaid0]);
        break;
    case kRaid5:
        drives = maxDrives(words[kLimitRaid5]);
        break;
    case kRaid6:
        drives = maxDrives(words[kLimitRaid6]);
        break;
    case kPrl11:
        drives = maxDrives(words[kLimitPrl11]);
        break;
    case kRaid1:
        drives = maxDrives(words[prl11 ? kLimitPrl11 : kLimitRaid1]);
        break;
    case kRaid10:
        spanned = prl11 ? kLimitPrl11Spanned : kLimitRaid10;
        break;
    case kRaid50:
        spanned = kLimitRaid50;
        break;
    case kRaid60:
        spanned = kLimitRaid60;
        break;
    default:
        return -1;
    }
    if (spanned != 0) {
        // A controller without spans has no spanned maximum.
        if (info->maxSpansPerVd == 0) {
            return -1;
        }
        drives = maxDrives(words[spanned]) / info->maxSpansPerVd;
    }
    *out = static_cast<u8>(drives);
    return 0;
}

int AdapterDataZed::isSpannedRaidLevel(u8 level) {
    return level == kRaid10 || level == kRaid50 || level == kRaid60 ? 1 : 0;
}

int AdapterDataZed::getMinSpansForRaidLevel(u8* out, u8 level) {
    if (out == nullptr) {
        return -1;
    }
    *out = isSpannedRaidLevel(level) ? 2 : 1;
    return 0;
}

int AdapterDataZed::getMaxSpansForRaidLevel(u8* out, u8 level) {
    const bool spanned = isSpannedRaidLevel(level) != 0;
    return fromCtrlInfo(
        out, [spanned](const CtrlInfoBlock& info) { return spanned ? info.maxSpansPerVd : u8(1); });
}

int AdapterDataZed::getMinStripSize(u8* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::minStripSize, out);
}

int AdapterDataZed::getMaxStripSize(u8* out) {
    return getBlockField(BLOCK_CtrlInfo, &CtrlInfoBlock::maxStripSize, out);
}

int AdapterDataZed::getSupportedStripSizes(ArrayList<unsigned char>** out) {
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    const CtrlInfoBlock* info = cachedCtrlInfo();
    return makeList(out, [info](ArrayList<unsigned char>* list) {
        for (u32 code = info->minStripSize; code <= info->maxStripSize; ++code) {
            list->add(static_cast<unsigned char>(code));
        }
    });
}

int AdapterDataZed::getSupportedIoPolicies(ArrayList<unsigned char>** out) {
    return makeList(out, [](ArrayList<unsigned char>* list) {
        list->add(1);
        list->add(0);
    });
}

int AdapterDataZed::getSupportedReadPolicies(ArrayList<unsigned char>** out) {
    return makeList(out, [](ArrayList<unsigned char>* list) {
        list->add(2);
        list->add(0);
        list->add(1);
    });
}

int AdapterDataZed::getSupportedWritePolicies(ArrayList<unsigned char>** out) {
    return makeList(out, [](ArrayList<unsigned char>* list) {
        list->add(1);
        list->add(0);
    });
}

int AdapterDataZed::isPrl11Supported(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 unspanned = 0;
    u8 spanned = 0;
    int status = isPrl11UnspannedSupported(&unspanned);
    if (status == 0) {
        status = isPrl11SpannedSupported(&spanned);
    }
    if (status == 0) {
        *out = unspanned || spanned ? 1 : 0;
    }
    return status;
}

int AdapterDataZed::isSlicingSpannedArraysSupported(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    *out = 1;
    return 0;
}

int AdapterDataZed::getDefaultDiskCachePolicy(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u32 mode = 0;
    int status = getOemMode(&mode);
    if (status == 0) {
        *out = mode == kOemModeDiskCacheA || mode == kOemModeDiskCacheB ? kDiskCacheDisabled
                                                                        : kDiskCacheUnchanged;
    }
    return status;
}

int AdapterDataZed::getMappedDefault(u8 MfcDefaultsBlock::*field, const u8* table, size_t size, u8* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadMfcDefaults();
    if (status != 0) {
        return status;
    }
    const u8 value = cachedMfcDefaults()->*field;
    if (value >= size) {
        return -1;
    }
    *out = table[value];
    return 0;
}

int AdapterDataZed::getDefaultStripSize(u8* out) {
    return getBlockField(BLOCK_MfcDefaults, &MfcDefaultsBlock::defaultStripSize, out);
}

int AdapterDataZed::getDefaultWritePolicy(u8* out) {
    static const u8 kCodes[] = {1, 0, 2};
    return getMappedDefault(&MfcDefaultsBlock::defaultWritePolicy, kCodes, sizeof kCodes, out);
}

int AdapterDataZed::getDefaultReadPolicy(u8* out) {
    static const u8 kCodes[] = {2, 0, 1};
    return getMappedDefault(&MfcDefaultsBlock::defaultReadPolicy, kCodes, sizeof kCodes, out);
}

int AdapterDataZed::getDefaultCacheWhenBbuBad(u8* out) {
    static const u8 kCodes[] = {0, 1};
    return getMappedDefault(&MfcDefaultsBlock::defaultCacheWhenBbuBad, kCodes, sizeof kCodes, out);
}

int AdapterDataZed::getDefaultIoPolicy(u8* out) {
    return fromBlock(BLOCK_MfcDefaults, out, [](const u8* block) {
        return reinterpret_cast<const MfcDefaultsBlock*>(block)->defaultCachedIo == 1 ? 0 : 1;
    });
}

int AdapterDataZed::getDefaultUncertifiedHdd(u8* out) {
    return getBlockField(BLOCK_MfcDefaults, &MfcDefaultsBlock::uncertifiedHdd, out);
}

int AdapterDataZed::getMfcPowerSavingOption(u8* out) {
    return getBlockField(BLOCK_MfcDefaults, &MfcDefaultsBlock::powerSavingOption, out);
}

int AdapterDataZed::isJoinMirrorEnabled(u8* out) {
    return fromBlock(BLOCK_MfcDefaults, out, [](const u8* block) {
        return (reinterpret_cast<const MfcDefaultsBlock*>(block)->flags64 >> kJoinMirrorDisabledBit & 1u) ? 0
                                                                                                          : 1;
    });
}
