// The battery display: the five battery blocks as one reading, their texts, and the sections and summary
// row built from them as property rows {"Property", "Value"}.
#pragma once

#include <string>

#include "core/Types.h"
#include "fwdata/battery/BbuStatusReading.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/BbuFruBlock.h"

namespace json {
class Array;
class Object;
class UnknownElement;
} // namespace json

// The OEM mode value that stands for a failed OEM mode read (any mode other than 6 behaves alike).
constexpr u32 kBbuOemModeUnknown = 0xFFFFFFFFu;

struct BbuReading {
    BbuStatusBlock status;
    BbuDesignBlock design;
    BbuCapacityBlock capacity;
    BbuFruBlock fru;
    BbuPropertiesBlock properties;
    u8 designInfoValid;
    u8 capacityInfoValid;
    u8 propertiesValid;
    u32 oemMode;
};

namespace bbu {

// Firmware time: "None" for 0, relative times (top byte 0xFF) in the year 9999, else seconds since 2000.
std::string formatFirmwareTime(u32 time);
// "BatteryType" (summary false) or "Model" (summary true) of the type table; false when the table does
// not apply (type 5 with the model flag, type 6 and above).
bool typeName(const BbuStatusReading& status, bool summary, std::string* out);
// A design-information text, ending at its terminator or at the end of its field.
std::string fieldText(const char* field, size_t size);
// "Operational" or "Non Operational"; empty for types without a state rule.
std::string stateText(const BbuStatusReading& status);
// The charger state of a zero-channel battery: "Off", "Complete", "In Progress", else "Unknown".
const char* chargerStateText(u16 state);
std::string backupTimeText(u8 hours, u32 oemMode);
std::string modeText(u8 mode);
// "%d/%02d/%02d" (summary) or "%02d/%02d, %d" (design section) of the packed design date.
std::string designDate(u32 packed, bool summary);

// Appends {"Property": name, "Value": value} to the rows.
void addRow(json::Array& rows, const char* name, const json::UnknownElement& value);

// The sections: rows are collected in sectionRows, then set as the named member of the response.
void showStatus(const BbuReading& r, json::Array& sectionRows, json::Object& response);
void showCapacity(const BbuReading& r, json::Array& sectionRows, json::Object& response);
void showDesignInfo(const BbuReading& r, json::Array& sectionRows, json::Object& response);
void showProperties(const BbuReading& r, json::Array& sectionRows, json::Object& response);

// The summary row from the summary's own reads: design and properties only when read.
void fillSummaryRow(const BbuStatusBlock& status, const BbuDesignBlock* design,
                    const BbuPropertiesBlock* properties, u32 oemMode, json::Object& row);

} // namespace bbu
