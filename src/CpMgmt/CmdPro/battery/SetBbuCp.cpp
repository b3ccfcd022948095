// /cx/bbu set and /cx/bbu start|stop: battery property writes and battery commands.
#include "CpMgmt/CmdPro/battery/SetBbuCp.h"

#include <cstdio>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"

namespace {

// Turns the battery objects of one command into firmware commands, with one result row each. A run
// reads the design, properties and status blocks once, then walks the typed objects in order.
// Property objects change the shared properties block in memory and write it back whole, so a
// later write also carries the changes made before it; the other objects start a battery action
// directly. A failed command does not stop the walk, a refused value does.
const u32 kMaxLearnDelayHours = 168;
const u32 kMaxBbuMode = 255;
const u32 kMaxAutoLearnMode = 2;

enum class Action : u8 { WRITE_PROPERTIES, LEARN, SLEEP, SEAL };

// Ties an object's key to the name shown in its rows, the way it is carried out and the message
// for a firmware failure. process() skips an object that has no row here.
struct ObjectRow {
    u16 key;
    const char* property;
    Action action;
    const char* failure;
};

const ObjectRow kObjects[] = {
    {TOKEN_BBULEARN_INT, "learnDelayInterval", Action::WRITE_PROPERTIES, "BBU set prop failed"},
    {TOKEN_BBUMODE, "bbuMode", Action::WRITE_PROPERTIES, "BBUMode set prop failed"},
    {TOKEN_BBUAUTOLEARNMODE, "autolearnmode", Action::WRITE_PROPERTIES, "autoLearnmode set prop failed"},
    {TOKEN_LEARNJOB, "Start Learn", Action::LEARN, "Set bbu learn prop failed"},
    {TOKEN_POWERMODE, "Power Mode Sleep", Action::SLEEP, "Set bbu sleep prop failed"},
    {TOKEN_WRITEACCESS, "set write access to Sealed", Action::SEAL, "Set bbu seal prop failed"},
};

const ObjectRow* rowOf(u16 key) {
    for (const ObjectRow& row : kObjects) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

// The value is passed as an int, so the format must hold exactly one %d: "%d hour(s)" with 24
// gives "24 hour(s)".
std::string number(const char* format, u32 value) {
    char text[32];
    snprintf(text, sizeof text, format, int(value));
    return text;
}

// A failure fills the status row alone. A success also fills the property row, where the message
// becomes the description, so the caller inserts that row just when the status is 0.
void addBbuPropRow(u8 controller, int status, const std::string& property, const std::string& message,
                   json::Object& statusRow, json::Object& propertyRow) {
    statusRow["Ctrl"] = int(controller);
    if (status != 0) {
        statusRow["Status"] = "Failed";
        statusRow["BBU-Prop"] = property;
        statusRow["ErrMsg"] = message;
        statusRow["ErrCd"] = status;
        return;
    }
    propertyRow["BBU-Prop"] = property;
    propertyRow["Description"] = message;
    statusRow["Status"] = "Success";
    statusRow["BBU-Prop"] = property;
    statusRow["ErrMsg"] = "-";
    statusRow["ErrCd"] = 0;
}

} // namespace

SetBbuCp::SetBbuCp(unsigned short variant) : ObCliRootCp(variant) {}

// In each branch the checks come before the assignment, so a refused value leaves the block as it
// was. The u8 casts lose nothing because the limits 168, 255 and 2 fit a byte.
std::string SetBbuCp::applyProperty(u16 key, u32 value, BatteryBlocks* blocks, std::string* description) {
    if (key == TOKEN_BBULEARN_INT) {
        if (value > kMaxLearnDelayHours) {
            return "learnDelayInterval shouldn't be not greater than 168 hours (7days)";
        }
        blocks->properties.learnDelayInterval = u8(value);
        *description = number("%d hour(s)", value);
    } else if (key == TOKEN_BBUMODE) {
        // Needs both a nonzero design mode and the kBbuSorvel type; this is tested before the
        // range, so an unsupported battery is reported first.
        if (blocks->design.batteryMode == 0 || blocks->status.type != kBbuSorvel) {
            return "BBU Mode not supported ";
        }
        if (value > kMaxBbuMode) {
            return "bbuMode range 0-255";
        }
        blocks->properties.batteryMode = u8(value);
        *description = number("%d", value);
    } else if (key == TOKEN_BBUAUTOLEARNMODE) {
        // The whole value counts: 256 is no mode 0.
        if (value > kMaxAutoLearnMode ||
            (value == kMaxAutoLearnMode && blocks->design.transparentLearn != 0)) {
            return "Invalid AutoLearn mode.";
        }
        blocks->properties.autoLearnMode = u8(value);
        *description = number("%d", value);
    }
    return std::string();
}

int SetBbuCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    const RunOpening opening = {"Get BBU Design Info Failed", "Get BBU Design Info Failed", false, false};
    RunStart start;
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    Adapter* adapter = start.adapter;
    BatteryBlocks blocks;
    // All three blocks are needed before the first object: applyProperty() tests design and
    // status, and a write sends the whole properties block, including the fields that were not
    // changed.
    if (adapter->readBbuDesignBlock(&blocks.design) != 0) {
        setStatus(u32(-1), "Get BBU Design Info Failed");
        return -1;
    }
    if (adapter->readBbuPropertiesBlock(&blocks.properties) != 0) {
        setStatus(u32(-1), "Get BBU Properties Failed");
        return -1;
    }
    if (adapter->readBbuStatusBlock(&blocks.status) != 0) {
        setStatus(u32(-1), "Get BBU Status Failed");
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    json::Array statusRows;
    json::Array propertyRows;
    bool failed = false;
    int status = 0;
    for (u32 i = 0; i < objects.getCount(); ++i) {
        KeyValue* entry = objects.getAt(i);
        const ObjectRow* row = entry ? rowOf(entry->getKey()) : nullptr;
        if (row == nullptr) {
            continue;
        }
        std::string message;
        if (row->action == Action::WRITE_PROPERTIES) {
            // The cast makes a negative number huge, so the upper limits catch it too: -1 becomes
            // 4294967295 and is refused as a learn delay.
            const std::string refusal =
                applyProperty(row->key, static_cast<u32>(getObjectNumber(entry)), &blocks, &message);
            if (!refusal.empty()) {
                // Changes already made stay, and so do their rows.
                if (!statusRows.Empty()) {
                    *detailedStatus = statusRows;
                }
                setStatus(u32(-1), refusal);
                return -1;
            }
            status = adapter->writeBbuPropertiesBlock(&blocks.properties);
        } else {
            status = row->action == Action::LEARN   ? adapter->startBbuLearn()
                     : row->action == Action::SLEEP ? adapter->setBbuMfgSleep()
                                                    : adapter->setBbuMfgSeal();
            message = "Success";
        }
        if (status != 0) {
            message = row->failure;
        }
        json::Object statusRow;
        json::Object propertyRow;
        addBbuPropRow(start.controller, status, row->property, message, statusRow, propertyRow);
        statusRows.Insert(statusRow);
        if (status == 0) {
            propertyRows.Insert(propertyRow);
        } else {
            failed = true;
        }
    }
    if (!statusRows.Empty()) {
        *detailedStatus = statusRows;
    }
    if (!propertyRows.Empty()) {
        (*responseData)["BBU_Set_Prop"] = propertyRows;
    }
    // One failed command is enough for 1, even when the objects after it succeed.
    setStatus(failed ? 1u : 0u, "");
    return failed ? 1 : 0;
}

OBJECT_SYNTAX_CREATOR(SetBbuCp)
