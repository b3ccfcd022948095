// The adapter data interface: one pure operation per row of raid/AdapterOps.def.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/List.h"
#include "core/Types.h"
#include "raid/RaidElement.h"

class Controller;
class PhysicalDevice;
class VirtualDisk;
struct AecSettingsBlock;
struct BbuCapacityBlock;
struct BbuDesignBlock;
struct BbuFruBlock;
struct BbuModeEntry;
struct BbuPropertiesBlock;
struct BbuStatusBlock;
struct BiosDataBlock;
struct CtrlInfoBlock;
struct EventLogInfoBlock;
struct LdBadBlockListBlock;
struct MfcDefaultsBlock;
struct OemRecordBlock;
struct PciIdsBlock;
struct TermLogBlock;
namespace json {
class Object;
}

// The OEM mode (getOemMode) that words drives differently and asks 4 drives for RAID 6 and 60.
constexpr u32 kOemModeDriveWording = 2;

class AdapterData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    std::string toString() override = 0;

#define ADAPTER_OP(R, name, params, args) virtual R name params = 0;
#include "raid/AdapterOps.def"
};
