// Texts of the enclosure reports that both syntaxes show.
#include "CpMgmt/CmdPro/enclosures/EnclTexts.h"

#include <cctype>
#include <cstdio>

#include "core/Messages.h"
#include "fwdata/enclosures/EnclStatus.h"
#include "wire/blocks/DeviceLists.h"
#include "raid/PhysicalDevice.h"

namespace {

struct StatusText {
    const char* legacy;
    const char* object;
};
const StatusText kStatusTexts[] = {
    {"Unsupported\n", "Unsupported"},     {"OK\n", "OK"},
    {"Critical\n", "Critical"},           {"Non Critical\n", "Non Critical"},
    {"Unrecoverable\n", "Unrecoverable"}, {"Not Installed\n", "Missing"},
    {"Unknown\n", "Unknown"},             {"Not Available\n", "Not Available"},
};
const StatusText kInvalidStatus = {"INVALID STATUS VALUE\n", "INVALID STATUS VALUE"};

const StatusText& statusText(u32 code) {
    return code < sizeof kStatusTexts / sizeof kStatusTexts[0] ? kStatusTexts[code] : kInvalidStatus;
}

} // namespace

const char* legacyElementStatusText(u32 code) {
    return statusText(code).legacy;
}

const char* elementStatusText(u32 code) {
    return statusText(code).object;
}

const char* enclTypeName(u8 type) {
    switch (type) {
    case kEnclTypeSafte: return "SAFTE";
    case kEnclTypeSes: return "SES";
    case kEnclTypeSgpio: return "SGPIO";
    default: return "Unknown";
    }
}

std::string printableText(const u8* at, u32 length) {
    std::string text(length, ' ');
    for (u32 i = 0; i < length; ++i) {
        if (std::isprint(at[i])) {
            text[i] = char(at[i]);
        }
    }
    return text;
}

EnclVpdTexts readEnclVpdTexts(PhysicalDevice* enclosure) {
    u8 found = 0;
    u8 serial[8] = {};
    u8 pageField[8] = {};
    u8 partNumber[8] = {};
    u8 esmSerial[6] = {};
    u8 zoning[4] = {};
    EnclVpdTexts texts;
    if (enclosure == nullptr ||
        enclosure->getEnclosureVpd(&found, serial, pageField, partNumber, esmSerial, zoning) != 0 || found != 1) {
        return texts;
    }
    texts.found = true;
    texts.partNumber = printableText(partNumber, sizeof partNumber);
    texts.serial = printableText(serial, sizeof serial);
    texts.esmSerial = printableText(esmSerial, sizeof esmSerial);
    texts.zoningMode = printableText(zoning, sizeof zoning);
    return texts;
}

std::string sesPageFailedText(const SesReadReport& report, u16 deviceId) {
    char text[128] = {0};
    snprintf(text, sizeof text, findMessageFormat(MSG_SES_PAGE_FAILED), int(report.page), int(deviceId),
             unsigned(report.status));
    return text;
}

std::string unlocatedElementText(u8 type, u8 index) {
    const char* kind = type == kSesPowerSupply   ? "PowerSupply"
                       : type == kSesCooling     ? "Cooling fans"
                       : type == kSesTemperature ? "temp sensor"
                                                 : "SES Ctrl Electronics";
    char text[96] = {0};
    snprintf(text, sizeof text, "FillEnclStatus: SESEnclGetElemOffset returned 0 for %s %d!!!\n", kind, int(index));
    return text;
}
