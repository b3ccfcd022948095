// /cx show termlog, /cx set termlog and /cx delete termlog: the firmware's terminal log.
#include "CpMgmt/CmdPro/diagnostics/TermLogCp.h"

#include <cctype>

#include "CpMgmt/CmdPro/diagnostics/TermLogRead.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "wire/blocks/CtrlCmdBlocks.h"

namespace {

const char kSection[] = "Controller Properties";

// The value of the last object of that kind, in upper case; the default without one.
std::string lastValue(CmdObject* command, u16 key, const char* fallback) {
    ObjectListView objects(command->getObjectList());
    std::string value = fallback;
    for (u32 i = 0; i < objects.getCount(); ++i) {
        KeyValue* object = objects.getAt(i);
        if (object != nullptr && object->getKey() == key) {
            value = object->getValue();
        }
    }
    for (char& c : value) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return value;
}

struct Outcome {
    int status;
    const char* method;
    std::string text;
};

Outcome setBbu(Adapter* adapter, const std::string& value) {
    if (value == "ON") {
        return {adapter->setTermLogBbu(kTermLogBbuOn), "Set", "Battery, set to ON for TTY history"};
    }
    if (value == "OFF") {
        return {adapter->setTermLogBbu(kTermLogBbuOff), "Set", "Battery, set to OFF for TTY history"};
    }
    return {adapter->setTermLogBbu(kTermLogBbuOffThisBoot), "Set",
            "Battery, Set to temporarily off for this boot"};
}

} // namespace

TermLogCp::TermLogCp(unsigned short variant) : ObCliRootCp(variant) {}

int TermLogCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RunStart start;
    if (openRun(unit, command, kAdapterRunOpening, &start) != 0) {
        return -1;
    }
    const u16 verb = command->getCommandId();
    if (verb == TOKEN_SHOW && lastValue(command, TOKEN_RAID_TYPE, "CONFIG") == "CONTENTS") {
        const int status = printWholeTermLog(start.adapter, start.controller);
        setStatus(u32(status), std::string());
        return status;
    }
    Outcome outcome = {-1, "", ""};
    if (verb == TOKEN_SET) {
        outcome = setBbu(start.adapter, lastValue(command, TOKEN_TERMLOG, "OFF"));
    } else if (verb == TOKEN_DELETE) {
        outcome = {start.adapter->clearTermLog(), "Delete", "Termlog deleted"};
    } else {
        u8 setting = 0;
        outcome.status = start.adapter->getTermLogBbu(&setting);
        outcome.method = "Show Config";
        outcome.text = termLogBbuText(setting);
    }
    json::Array failures, successes;
    json::Object row;
    if (outcome.status != 0) {
        fillMethodRow(start.controller, u32(outcome.status), "", "Operation failed", row);
        failures.Insert(row);
    } else {
        fillMethodRow(start.controller, 0, outcome.method, outcome.text, row);
        successes.Insert(row);
    }
    const int envelope = endWithRows(failures, successes, kSection);
    if (successes.Empty()) {
        (*responseData)[kSection] = json::Array();
    }
    return envelope;
}

OBJECT_SYNTAX_CREATOR(TermLogCp)
