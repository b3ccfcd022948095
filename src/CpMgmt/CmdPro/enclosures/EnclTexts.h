// Texts of the enclosure reports, shared by both syntaxes' enclosure commands and -ShowSummary (reports/).
#pragma once

#include <string>

#include "core/Types.h"

class PhysicalDevice;
struct SesReadReport;

// The text of an element status code: the legacy reports' (ending with a line end) and the object
// syntax's; codes past 7 are invalid.
const char* legacyElementStatusText(u32 code);
const char* elementStatusText(u32 code);
// "SAFTE", "SES", "SGPIO", any other type "Unknown".
const char* enclTypeName(u8 type);
// The bytes as characters, a blank for each one that is not printable.
std::string printableText(const u8* at, u32 length);

// The enclosure's vital product data as shown, each byte that is not printable a blank; found false when
// the enclosure carries none or its read fails.
struct EnclVpdTexts {
    bool found = false;
    std::string partNumber, serial, esmSerial, zoningMode;
};
EnclVpdTexts readEnclVpdTexts(PhysicalDevice* enclosure);
// The line of a failed page read: page code, device id and status.
std::string sesPageFailedText(const SesReadReport& report, u16 deviceId);
// The line of an element the extended status read could not locate.
std::string unlocatedElementText(u8 type, u8 index);
