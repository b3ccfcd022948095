// Automatic configuration: the unconfigured drives grouped by size and kind into new arrays, each with
// one virtual drive, RAID 0 (mode 0) or the best redundant level the controller offers (mode 1).
#include <algorithm>
#include <cstring>
#include <vector>

#include "fwdata/AllowedOps.h"
#include "fwdata/FwRead.h"
#include "fwdata/config/NewVdRecord.h"
#include "fwdata/config/RmDataZed.h"
#include "fwdata/ZedData.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/PdInfo.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"

namespace {

// Usability of a device id in the build.
enum : u8 {
    AUTO_FREE = 0,
    AUTO_TAKEN = PD_STATE_ONLINE,
    AUTO_UNUSABLE = 255,
};

// Device ids the build can place.
constexpr u32 kAutoDeviceIds = 256;

enum : u8 { MEDIA_HDD = 0, MEDIA_SSD = 1 };

struct AutoDrive {
    u16 deviceId;
    u64 size;
    u8 interfaceType;
    u8 media;
    bool foreign;
    bool fde;
    bool pi;
};

struct AutoGroup {
    std::vector<const AutoDrive*> drives;
    u8 secure;
    u8 pi;
};

struct AutoRules {
    u8 mode;
    u8 secure;
    u8 pi;
    u32 maxGroup;
    bool hddSasSata;
    bool ssdSasSata;
    bool ssdHdd;
    bool raid5;
    bool raid6;
    bool secureGroupsOff;
};

// Whether the drive may join the group under the controller's mixing rules.
bool mixAllowed(const AutoRules& rules, const AutoGroup& group, const AutoDrive& drive) {
    const AutoDrive& first = *group.drives.front();
    const bool sasSataOfMedia = drive.media == MEDIA_SSD ? rules.ssdSasSata : rules.hddSasSata;
    if (!rules.ssdHdd) {
        return drive.media == first.media && (sasSataOfMedia || drive.interfaceType == first.interfaceType);
    }
    if (!rules.ssdSasSata && !rules.hddSasSata) {
        for (const AutoDrive* member : group.drives) {
            if (member->media == drive.media && member->interfaceType != drive.interfaceType) {
                return false;
            }
        }
        return true;
    }
    if (rules.ssdSasSata && !rules.hddSasSata && drive.media == MEDIA_HDD) {
        return drive.interfaceType == first.interfaceType;
    }
    if (rules.hddSasSata && !rules.ssdSasSata && drive.media == MEDIA_SSD) {
        return drive.interfaceType == first.interfaceType;
    }
    return true;
}

bool joins(const AutoRules& rules, const AutoGroup& group, const AutoDrive& drive) {
    const AutoDrive& first = *group.drives.front();
    if (drive.size != first.size || !mixAllowed(rules, group, drive)) {
        return false;
    }
    if (group.secure ? !drive.fde : (rules.secure == 1 && drive.fde)) {
        return false;
    }
    return group.pi ? drive.pi : !(rules.pi != 0 && drive.pi);
}

// The next group of free drives; *restart when a free drive was left out.
AutoGroup formGroup(const AutoRules& rules, const std::vector<AutoDrive>& drives, const u8* usability,
                    bool* restart) {
    AutoGroup group{{}, 0, 0};
    *restart = false;
    for (const AutoDrive& drive : drives) {
        if (drive.foreign || drive.deviceId >= kAutoDeviceIds || usability[drive.deviceId] != AUTO_FREE) {
            continue;
        }
        if (group.drives.empty()) {
            group.drives.push_back(&drive);
            group.pi = rules.pi != 0 && drive.pi ? rules.pi : 0;
            group.secure =
                rules.secure == 1 ? (drive.fde ? 1 : 0) : (rules.secureGroupsOff ? 0 : rules.secure);
        } else if (joins(rules, group, drive)) {
            group.drives.push_back(&drive);
        } else {
            *restart = true;
        }
        if (group.drives.size() >= rules.maxGroup) {
            break;
        }
        if (rules.mode == 1 && group.drives.size() == 2 && !rules.raid5 && !rules.raid6) {
            *restart = true;
            break;
        }
    }
    return group;
}

// Cache policy of the new drives from the adapter's defaults.
int defaultCachePolicy(Adapter* adapter, bool battery, u8* policy, u8* strip) {
    u8 write = 0;
    u8 badBbu = 0;
    u8 read = 0;
    int status = adapter->getDefaultWritePolicy(&write);
    if (status == 0) {
        status = adapter->getDefaultCacheWhenBbuBad(&badBbu);
    }
    if (status == 0) {
        status = adapter->getDefaultReadPolicy(&read);
    }
    if (status == 0) {
        status = adapter->getDefaultStripSize(strip);
    }
    if (status != 0) {
        return status;
    }
    const u8 readBits = read == 1 || read == 2 ? 0x04 : 0;
    u8 writeBits = write == 2 ? 2 : 0;
    if (write == 1 && (battery || badBbu)) {
        writeBits = badBbu ? 17 : 1;
    }
    *policy = u8((writeBits & 19) | (readBits & 12));
    return 0;
}

} // namespace

int RmDataZed::addGroupArray(u8* record, const CtrlInfoBlock& info, u8* usability,
                             const std::vector<u16>& group) {
    u8* kept = nullptr;
    if (zedData->readConfig(&kept, 0) != 0) {
        return 0;
    }
    const ConfigView& keptView = zedData->keptConfigView();
    ConfigView view(record);
    const u32 index = view.arrayCount();
    if (index >= info.maxArrays) {
        return 0;
    }
    ArrayRecord* array = view.array(index);
    std::memset(array, 0, sizeof *array);
    u32 total = u32(group.size());
    // The drives of the controller's arrays and of the arrays built so far count against its limit.
    for (u32 i = 0; i < keptView.arrayCount(); ++i) {
        total += keptView.array(i)->numDrives;
    }
    for (u32 i = 0; i < index; ++i) {
        total += view.array(i)->numDrives;
    }
    u32 entries = 0;
    bool refused = false;
    for (u16 deviceId : group) {
        if (total > info.maxConfigPds) {
            --total; // beyond what the controller's arrays may hold: dropped
            continue;
        }
        PhysicalDevice* pd = getPd(deviceId);
        u16 state = 0xFFFF;
        u16 seqNum = 0;
        u64 size = 0;
        if (pd == nullptr || pd->getFirmwareState(&state) != 0 || pd->getSeqNum(&seqNum) != 0 ||
            pd->getCoercedSize(&size) != 0 || state != PD_STATE_UNCONFIGURED_GOOD ||
            usability[deviceId] != AUTO_FREE || entries >= kMaxArrayDrives) {
            refused = true;
            break;
        }
        array->drives[entries++] = {deviceId, seqNum, u16(PD_STATE_ONLINE), 0};
        array->size = entries == 1 ? size : std::min(array->size, size);
        usability[deviceId] = AUTO_TAKEN;
    }
    if (refused || entries > info.maxArmsPerVd || entries == 0) {
        for (u32 k = 0; k < entries; ++k) {
            usability[array->drives[k].deviceId] = AUTO_FREE;
        }
        std::memset(array, 0, sizeof *array);
        return 0;
    }
    array->numDrives = u8(entries);
    array->arrayRef = freeArrayRef(&keptView, u16(index + keptView.arrayCount()), view, index);
    return int(entries);
}

int RmDataZed::buildAutoConfig(void* config, u32 capacity, u8 mode, u8 secure, u8 pi) {
    u8* record = static_cast<u8*>(config);
    Adapter* adapter = controllerAdapter(controller);
    if (record == nullptr || capacity < kConfigHeaderSize || adapter == nullptr) {
        return -1;
    }
    CtrlInfoBlock info;
    int status = dcmdRead(controller, kOpCtrlInfoRead, 0, &info, sizeof info);
    u8 vdCount = 0;
    if (status == 0) {
        status = getVdCount(&vdCount);
    }
    if (status != 0) {
        return status;
    }
    if (ensurePdList() != 0) {
        return -1;
    }
    std::memset(record, 0, capacity);
    setConfigHeader(record, 0, 0, 0);

    // The drives and their usability; device ids beyond the tables are not used.
    u8 usability[kAutoDeviceIds];
    std::memset(usability, AUTO_UNUSABLE, sizeof usability);
    std::vector<AutoDrive> drives;
    for (u32 i = 0; i < pdList->size(); ++i) {
        PhysicalDevice* pd = pdList->get(i);
        AutoDrive d{0, 0, 0, 0, false, false, false};
        u16 enclDeviceId = 0;
        u16 state = 0;
        u8 foreign = 0;
        u16 fde = 0;
        u16 piType = 0;
        if (pd == nullptr || pd->getDeviceId(&d.deviceId) != 0 || d.deviceId >= kAutoDeviceIds) {
            continue;
        }
        if (pd->getEnclDeviceId(&enclDeviceId) != 0 || enclDeviceId == d.deviceId ||
            pd->getFirmwareState(&state) != 0 || pd->getCoercedSize(&d.size) != 0 ||
            pd->getInterfaceType(&d.interfaceType) != 0 || pd->getMediaType(&d.media) != 0 ||
            pd->isForeign(&foreign) != 0 || pd->isFdeCapable(&fde) != 0 || pd->getPiType(&piType) != 0) {
            continue;
        }
        d.foreign = foreign != 0;
        d.fde = fde != 0;
        d.pi = piType != 0;
        usability[d.deviceId] = state == PD_STATE_UNCONFIGURED_GOOD ? AUTO_FREE
                                : state == PD_STATE_ONLINE          ? AUTO_TAKEN
                                                                    : AUTO_UNUSABLE;
        drives.push_back(d);
    }

    const CtrlPropsBlock props = propertiesOf(info);
    const AutoRules rules = {mode,
                             secure,
                             pi,
                             std::min<u32>(kMaxArrayDrives, info.maxArmsPerVd),
                             (info.driveMix >> 3 & 1) != 0,
                             (info.driveMix >> 5 & 1) != 0,
                             (info.driveMix >> 6 & 1) != 0,
                             (info.raidLevels[0] >> 2 & 1) != 0,
                             (info.raidLevels[0] >> 4 & 1) != 0,
                             (props.switchesA >> kUseFdeOnlyEncrypt & 1) != 0};
    const u32 perArray = kArrayRecordSize + kLdRecordSize;
    std::vector<AutoGroup> arrays;
    for (bool restart = true; restart && ConfigView(record).arrayCount() < info.maxArrays;) {
        // Room for one more array and its LD record.
        if (kConfigHeaderSize + (arrays.size() + 1) * perArray > capacity) {
            break;
        }
        AutoGroup group = formGroup(rules, drives, usability, &restart);
        const size_t minimum = mode == 1 ? 2 : 1;
        if (group.drives.size() < minimum) {
            if (group.drives.size() == 1) {
                usability[group.drives.front()->deviceId] = AUTO_UNUSABLE;
            }
            continue;
        }
        std::vector<u16> ids;
        for (const AutoDrive* d : group.drives) {
            ids.push_back(d->deviceId);
        }
        if (addGroupArray(record, info, usability, ids) == 0) {
            break; // the same drives would form the same group again
        }
        arrays.push_back(group);
        setConfigHeader(record, u32(arrays.size()), 0, 0);
    }
    if (vdCount >= info.maxVdCount) {
        return -1;
    }

    u8 policy = 0;
    u8 strip = 0;
    status = defaultCachePolicy(adapter, (info.hwPresent[0] & 1) != 0, &policy, &strip);
    if (status != 0) {
        return status;
    }
    ConfigView view(record);
    const u32 lastArray = std::min<u32>(view.arrayCount(), u32(info.maxVdCount - vdCount));
    u32 lds = 0;
    for (u32 a = 0; a < lastArray; ++a) {
        const ArrayRecord* array = view.array(a);
        const u32 d = array->numDrives;
        const u64 s = array->size;
        u8 level = 0;
        u64 redundant = 0;
        if (d == 2) {
            level = 1;
            redundant = s;
        } else if (d > 2 && rules.raid6) {
            level = 6;
            redundant = s * (d - 2);
        } else if (d > 2 && rules.raid5) {
            level = 5;
            redundant = s * (d - 1);
        }
        if (mode == 1 && level == 0) {
            continue;
        }
        const u64 userBlocks = mode == 1 ? redundant : s * d;
        if (mode == 0) {
            level = 0;
        }
        u8 targetId = 0;
        if (findFreeTargetId(&targetId, &view) != 0) {
            continue;
        }
        if (s * d == 0) {
            break;
        }
        u64 perDrive = 0;
        u8 primary = 0;
        u8 qualifier = 0;
        u64 mask = 0;
        zedData->getStripAlignMask(strip, &mask);
        if (perDriveBlocks(level, userBlocks, d, false, &perDrive) != 0 ||
            recordLevel(level, d, &primary, &qualifier) != 0) {
            continue;
        }
        u8 powerSaving = 254;
        for (u32 k = 0; k < d; ++k) {
            PhysicalDevice* pd = getPd(array->drives[k].deviceId);
            u8 media = MEDIA_HDD;
            if (pd == nullptr || pd->getMediaType(&media) != 0 || media != MEDIA_SSD) {
                powerSaving = props.defaultLdPsPolicy;
            }
        }
        setConfigHeader(record, view.arrayCount(), lds + 1, 0);
        LdRecord* ld = view.ld(lds);
        ld->properties.ldRef.targetId = targetId;
        ld->properties.defaultCachePolicy = policy;
        ld->properties.currentCachePolicy = policy;
        ld->properties.diskCachePolicy = 2;
        ld->properties.powerSavingPolicy = powerSaving;
        ld->parameters.primaryRaidLevel = primary;
        ld->parameters.raidLevelQualifier = qualifier;
        ld->parameters.numDrives = u8(d);
        ld->parameters.state = 3;
        ld->parameters.stripeSize = strip;
        ld->parameters.spanDepth = 1;
        ld->parameters.encryptionType = arrays[a].secure;
        ld->parameters.piSetting = arrays[a].pi;
        ld->spans[0].arrayRef = array->arrayRef;
        ld->spans[0].numBlocks = perDrive & mask;
        ++lds;
    }
    setConfigHeader(record, view.arrayCount(), lds, 0);
    return lds > 0 ? 0 : -1;
}
