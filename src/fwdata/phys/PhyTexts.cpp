// The texts of a phy record that the legacy and object phy reports share: link rate and attached device.
#include "fwdata/phys/PhyTexts.h"

#include <cstdio>

namespace {

struct LinkRate {
    u8 code;
    const char* text;
    const char* value;
};

const LinkRate kLinkRates[] = {
#define LINK_RATE(code, text, value) {code, text, value},
#include "fwdata/phys/PhyLinkRates.def"
#undef LINK_RATE
};

struct DeviceType {
    uint8_t PhyEntry::*field;
    u8 mask;
    u8 value;
    const char* text;
};

const DeviceType kDeviceTypes[] = {
#define DEVICE_TYPE(field, mask, value, text) {&PhyEntry::field, mask, value, text},
#include "fwdata/phys/PhyDeviceTypes.def"
#undef DEVICE_TYPE
};

} // namespace

const char* phyLinkRateText(const PhyEntry& entry) {
    const u8 code = u8(entry.linkSpeed >> kPhyLinkSpeedShift);
    for (const LinkRate& rate : kLinkRates) {
        if (rate.code == code) {
            return rate.text;
        }
    }
    return "Not In Range ";
}

const char* phyDeviceTypeText(const PhyEntry& entry) {
    for (const DeviceType& type : kDeviceTypes) {
        if ((entry.*type.field & type.mask) == type.value) {
            return type.text;
        }
    }
    return "";
}

bool phyRateCodeOf(const std::string& value, u8* code) {
    for (const LinkRate& rate : kLinkRates) {
        if (value == rate.value) {
            *code = rate.code;
            return true;
        }
    }
    return false;
}

std::string phySasAddressText(const PhyEntry& entry) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%.16llX", static_cast<unsigned long long>(entry.sasAddress));
    return text;
}
