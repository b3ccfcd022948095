// The sector-size check of a drive that joins an array, as a spare or in a missing row.
#pragma once

#include "core/Types.h"

class ConfigView;
class PhysicalDevice;
class RaidManager;

// Whether the drive's sector size is the array's: the first row of the array that holds a drive decides
// (the first row may be missing); an array without any drive matches every drive.
bool matchesArraySector(RaidManager* manager, const ConfigView& config, u32 arrayIndex, PhysicalDevice* pd);
