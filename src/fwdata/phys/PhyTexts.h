// The texts of a phy record that the legacy and object phy reports share: link rate and attached device.
#pragma once

#include <string>

#include "core/Types.h"
#include "wire/blocks/PhyTableBlock.h"

// The text of the record's rate code (bits 2-7 of byte 14), each ending with a blank; "Not In Range "
// for a code without one.
const char* phyLinkRateText(const PhyEntry& entry);
// The first device type that applies to the record; empty when none does.
const char* phyDeviceTypeText(const PhyEntry& entry);
// The rate code of a set value ("0.0", "1.5", "3.0", "6.0", "12.0"): true with the code, else false.
bool phyRateCodeOf(const std::string& value, u8* code);
// The record's SAS address as "0x" and 16 upper-case hexadecimal digits.
std::string phySasAddressText(const PhyEntry& entry);
