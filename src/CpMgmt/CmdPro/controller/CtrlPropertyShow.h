// The property words of the controller show: how a value is written, the word table, and the rows a
// word gives.
#pragma once

#include <string>

#include "core/Types.h"
#include "core/json/Elements.h"

class Adapter;
enum class CtrlCapability;

// Value and failure texts are cut to this many characters.
constexpr size_t kPropertyTextMax = 99;

// The number formats come first (formatPropValue keeps their units in this order).
enum class PropFormat : u8 {
    Percent,       // "%d%%"
    Number,        // "%d"
    NumberBlank,   // "%d "
    Seconds,       // "%d second(s)"
    Sec,           // "%d sec"
    Min,           // "%d min"
    Minutes,       // "%d minute(s)"
    EnabledWhen1,  // "Enabled" for 1, else "Disabled"
    DisabledWhen1, // "Disabled" for 1, else "Enabled"
    OnWhen1,       // "ON" for 1, else "OFF"
    OnWhenNot0,    // "OFF" for 0, else "ON"
    OnWhen0,       // "ON" for 0, else "OFF": a disable flag
    OffWhen1,      // "OFF" for 1, else "ON"
    Coercion,      // 0 "Disabled", 2 "1GB", else "128MB"
    Alarm,         // 0 "OFF", 1 "ON", 3 "Missing", else "UNKNOWN"
};

std::string formatPropValue(PropFormat format, u32 value);

// What a word row does beyond one getter.
enum class PropSpecial : u8 {
    None,
    DirectPdMapping,
    Time,
    BadBlocks,
    PerfMode,
    Backplane,
    KeyId,
    MemScrubPatterns,
    CopyBack,
    BootDrive,
    ConsistencyCheck,
    PatrolRead,
    PowerSaving,
};

// One row of the word table. A word with several rows gives them in table order. A row with a
// capability gives the unsupported text when the controller information lacks it.
struct CtrlPropShowRow {
    u16 token;
    const char* label;
    int (*read)(Adapter* adapter, u32* value); // null for a special word
    PropFormat format;
    const char* failureText;
    PropSpecial special;
    CtrlCapability support;
    const char* unsupportedText; // null: no capability needed
};

const CtrlPropShowRow* ctrlPropShowRows(u32* count);

// The reader of a word row: the getter's value of its own width, widened.
#define CTRL_PROP_READER(getter, T)                                                                          \
    [](Adapter* adapter, u32* value) {                                                                       \
        T read = 0;                                                                                          \
        int status = adapter->getter(&read);                                                                 \
        *value = read;                                                                                       \
        return status;                                                                                       \
    }

// A getter row of the table (CtrlCapability complete where it is used).
#define CTRL_PROP_ROW(token, label, getter, T, format, failure, capability, unsupported)                     \
    {                                                                                                        \
        token, label, CTRL_PROP_READER(getter, T), PropFormat::format, failure, PropSpecial::None,           \
            CtrlCapability::capability, unsupported                                                          \
    }

class PropertyRows;
// The row of a getter: its formatted value, or its failure text with the status cut to a byte.
void addGetterRow(const CtrlPropShowRow& row, Adapter* adapter, PropertyRows& rows);

// The rows of a show: the successful ones and the failed ones, with the command's failure mark.
class PropertyRows {
public:
    PropertyRows(u8 controller, json::Array& successes, json::Array& failures)
        : controller(controller), successes(successes), failures(failures) {}

    // Status 0: a success row; else a failure row that fails the command.
    void add(u32 status, const std::string& label, const std::string& text);
    // A condition the processor found itself: the success form among the failures; fails the command.
    void addCondition(const std::string& label, const std::string& text);
    // A row of either form among the successes; the command does not fail for it.
    void addAmongSuccesses(u32 status, const std::string& label, const std::string& text);
    void markFailed() { failed = true; }
    bool hasFailed() const { return failed; }
    u8 controllerNumber() const { return controller; }

private:
    void append(json::Array& rows, u32 status, const std::string& label, const std::string& text);

    u8 controller;
    json::Array& successes;
    json::Array& failures;
    bool failed = false;
};
