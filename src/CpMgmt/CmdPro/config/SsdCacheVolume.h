// The SSD-cache virtual drive both syntaxes create: the level the controller's SSD caching allows, one
// span per array, every drive of each taken, the largest size.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Adapter;
class Controller;
class PhysicalDevice;
class RaidManager;
class VdIdZed;

namespace ssc {

struct VolumeRequest {
    u8 raidLevel;
    u8 writePolicy;
    u8 drivesPerArray;
    bool pi;          // every drive must be eligible for protection information
    const char* name; // null keeps the plan's
    ArrayList<ArrayList<PhysicalDevice*>*>* arrays;
};

enum VolumeOutcome {
    kVolumeWritten,    // the configuration was sent: *status is its status
    kVolumeNoPlan,     // the controller's defaults cannot be read
    kVolumeLevel,      // a level the SSD caching does not take
    kVolumeRowTooLong, // an array beyond kMaxRowDrives drives
    kVolumePiReadFailed,
    kVolumePiNotEligible,
    kVolumeNotWhole, // a drive of an array was refused
};

const u32 kMaxRowDrives = 32;

// Plans and writes the SSD-cache volume; nothing is sent unless the outcome is kVolumeWritten, where
// *status is the write's status and *id the new drive's id (the caller's; null when none was made).
VolumeOutcome buildCacheVolume(Controller* controller, RaidManager* manager, Adapter* adapter,
                               const VolumeRequest& request, int* status, VdIdZed** id);

} // namespace ssc
