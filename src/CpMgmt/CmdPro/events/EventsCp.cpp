// /cx: the controller event log in the object syntax.
// The log lines keep this file's former name.
#define ARCO_LOG_SOURCE "SwEvtCp.cpp"
#include "CpMgmt/CmdPro/events/EventsCp.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "CpMgmt/CmdPro/events/EventLogReads.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/json/Output.h"
#include "fwdata/events/EventText.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

struct NamedValue {
    const char* name;
    int value;
};

const NamedValue kModes[] = {
    {"SINCEREBOOT", EventsCp::MODE_SINCE_REBOOT},
    {"SINCESHUTDOWN", EventsCp::MODE_SINCE_SHUTDOWN},
    {"INCLUDEDELETED", EventsCp::MODE_INCLUDE_DELETED},
    {"GETEVENTS", EventsCp::MODE_EVENTS},
};

const NamedValue kFilters[] = {{"INFO", 0}, {"WARNING", 1}, {"CRITICAL", 2}, {"FATAL", 3}};

template <size_t N> const NamedValue* findName(const NamedValue (&table)[N], const std::string& word) {
    for (const NamedValue& row : table) {
        if (word == row.name) {
            return &row;
        }
    }
    return nullptr;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string hexNumber(u32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(value));
    return text;
}

// Closes the file after a failed write: -1.
int writeFailed(OutputFile& out) {
    out.finish(false);
    return -1;
}

// The end of a listing with that result: a file that could not be written whole fails it.
int closeWith(OutputFile& out, int result) {
    return result == 0 && out.finish() != 0 ? -1 : result;
}

} // namespace

EventsCp::EventsCp(unsigned short variant) : ObCliRootCp(variant), number(0), shownEventMark(1) {}

int EventsCp::filterClass(const std::string& word) {
    const NamedValue* row = findName(kFilters, upperCase(word));
    return row ? row->value : kNoFilter;
}

bool EventsCp::passes(const EventRecord& record, int filter) {
    return filter == kNoFilter || record.eventClass == filter;
}

EventsCp::Options EventsCp::readOptions(CmdObject* command) const {
    Options options;
    ObjectListView objects(command->getObjectList());
    if (KeyValue* filter = objects.getObject(TOKEN_FILTER, 0)) {
        options.filter = filterClass(filter->getValue());
    }
    if (KeyValue* file = objects.getObject(TOKEN_FILEPATH, 0)) {
        options.fileName = file->getValue();
    }
    if (KeyValue* latest = objects.getObject(TOKEN_LATEST, 0)) {
        options.latest = static_cast<u16>(latest->getIntValue());
    }
    return options;
}

Adapter* EventsCp::openAdapter(CpController* unit, bool printFailures) {
    RaidManager* manager = unitRaidManager(unit);
    if (manager == nullptr) {
        if (printFailures) {
            printMessage(MSG_NO_RAID_MANAGER, int(number));
        }
        return nullptr;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        if (printFailures) {
            printMessage(MSG_ADAPTER_NOT_REACHED, int(number));
        }
        return nullptr;
    }
    return adapter;
}

int EventsCp::openLog(CpController* unit, bool printFailures, Adapter** adapter, EventLogInfoBlock** info) {
    *adapter = openAdapter(unit, printFailures);
    return *adapter == nullptr ? -1 : (*adapter)->getEventLogInfo(info);
}

void EventsCp::addEventMethodRow(int status, const char* method) {
    json::Object row;
    row["Ctrl"] = json::Integer(number);
    row["Status"] = status == 0 ? "Success" : "Failed";
    row["Method"] = method;
    if (status == 0) {
        row["ErrMsg"] = "-";
    } else {
        row["Value"] = "-";
    }
    row["ErrCd"] = json::Integer(status);
    (status == 0 ? successRows : failureRows).Insert(row);
}

int EventsCp::showRecord(const EventRecord& record, FileHandle* file) {
    return eventtext::writeEvent(record, file);
}

int EventsCp::deleteEvents(CpController* unit) {
    Adapter* adapter = openAdapter(unit, false);
    return adapter ? adapter->clearEventLog() : -1;
}

int EventsCp::showEventLogInfo(CpController* unit) {
    Adapter* adapter = openAdapter(unit, false);
    EventLogInfoBlock* info = nullptr;
    if (adapter == nullptr || adapter->getEventLogInfo(&info) != 0) {
        return -1;
    }
    (*responseData)["Newest Sequence Number"] = hexNumber(info->newest);
    (*responseData)["Oldest Sequence Number"] = hexNumber(info->oldest);
    (*responseData)["Clear Sequence Number"] = hexNumber(info->clear);
    (*responseData)["Shutdown Sequence Number"] = hexNumber(info->shutdown);
    (*responseData)["Reboot Sequence Number"] = hexNumber(info->boot);
    return 0;
}

int EventsCp::showEvents(CpController* unit, CmdObject* command, Mode mode) {
    const Options options = readOptions(command);
    Adapter* adapter = nullptr;
    EventLogInfoBlock* info = nullptr;
    int status = openLog(unit, false, &adapter, &info);
    if (status != 0) {
        return status;
    }
    // Events that include the deleted ones start at the oldest, wherever the numbers wrapped.
    const u32 start = mode == MODE_SINCE_REBOOT     ? info->boot
                      : mode == MODE_SINCE_SHUTDOWN ? info->shutdown
                      : mode == MODE_EVENTS         ? info->clear
                                                    : info->oldest;
    const u32 first = eventlog::startAtOldest(*info, start);
    // A copy: later reads may fill the block info points to again.
    const EventLogInfoBlock log = *info;
    u32 count = 0;
    status = adapter->getEventCount(&count, first, kEventSelectAll);
    if (status != 0 && status != kEventStatusPastNewest) {
        return -1;
    }
    OutputFile out;
    FileHandle* file = nullptr;
    if (!options.fileName.empty()) {
        file = out.open(options.fileName, false);
        if (file == nullptr) {
            return -1;
        }
        if (fprintfMessage(file, MSG_NEWLINE) == -1 ||
            fprintfMessage(file, MSG_EVENT_COUNT, int(number), static_cast<unsigned long>(count)) == -1) {
            return writeFailed(out);
        }
    }
    int result = eventlog::readBatches(adapter, first, log, [&](const u8* list, u32 records) {
        bool shown = false;
        for (u32 i = 0; i < records; ++i) {
            const EventRecord& record = eventlog::recordAt(list, i);
            if (!passes(record, options.filter)) {
                continue;
            }
            shownEventMark = 0;
            shown = true;
            if (showRecord(record, file) == -1) {
                return writeFailed(out);
            }
        }
        // On the console one batch that showed an event is the answer.
        return file == nullptr && shown ? 1 : 0;
    });
    return closeWith(out, result);
}

int EventsCp::showLatestEvents(CpController* unit, CmdObject* command) {
    const Options options = readOptions(command);
    Adapter* adapter = nullptr;
    EventLogInfoBlock* info = nullptr;
    int status = openLog(unit, true, &adapter, &info);
    if (status != 0) {
        return status;
    }
    // A copy: later reads may fill the block info points to again.
    const EventLogInfoBlock log = *info;
    OutputFile out;
    FileHandle* file = nullptr;
    if (!options.fileName.empty()) {
        file = out.open(options.fileName, false);
        if (file == nullptr) {
            ARCO_DEBUG_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_ERROR, LOG_STR_FILE_OPEN_FAILED,
                                 options.fileName.c_str());
            return -1;
        }
    }
    u32 shown = 0;
    u32 last = 0;
    // Newest first; a number that no longer exists answers the next newer event, shown once.
    auto take = [&](const EventRecord& record) {
        if (passes(record, options.filter) && (shown == 0 || record.seq != last)) {
            shownEventMark = 0;
            if (showRecord(record, file) == -1) {
                return writeFailed(out);
            }
            last = record.seq;
            ++shown;
        }
        return shown < options.latest ? 0 : 1;
    };
    const int result = options.latest == 0 ? 0 : eventlog::countDown(adapter, log, take);
    return closeWith(out, result);
}

int EventsCp::showCcInconEvents(CpController* unit, CmdObject* command) {
    const Options options = readOptions(command);
    Adapter* adapter = nullptr;
    EventLogInfoBlock* info = nullptr;
    int status = openLog(unit, true, &adapter, &info);
    if (status != 0) {
        return status;
    }
    RaidManager* manager = unitRaidManager(unit);
    const u32 boot = info->boot;
    u8 vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_OPERATION_FAILED, int(number), "VD count");
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    const u32 named = objects.countObjects(TOKEN_OBJ_VD);
    KeyValue* firstVd = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool allDrives = isAllObjects(firstVd);
    const u32 selected = allDrives ? vdCount : named;
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, int(number));
        return -1;
    }
    std::vector<EventRecord> events;
    List<VirtualDisk*>* vds = nullptr;
    bool none = false;
    status = eventlog::collectVdEvents(manager, adapter, boot, int(number), &events, &vds, &none);
    if (status != 0 || none) {
        return status;
    }
    // Without a file, or one that cannot be opened, the console.
    OutputFile out;
    FileHandle* file = options.fileName.empty() ? nullptr : out.open(options.fileName, false);
    auto put = [file](u32 id, int arg) {
        if (file == nullptr) {
            printMessage(id, arg);
            return 0;
        }
        return fprintfMessage(file, id, arg);
    };
    if (put(MSG_ADAPTER_TITLE, int(number)) == -1) {
        return writeFailed(out);
    }
    bool anyShown = false;
    for (u32 i = 0; i < selected; ++i) {
        VirtualDisk* vd = nullptr;
        if (allDrives) {
            vd = i < vds->size() ? vds->get(i) : nullptr;
        } else {
            // A number beyond a byte names no target id.
            const int named = getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i));
            const u8 targetId = u8(named);
            vd = named >= 0 && named <= 0xFF && manager->isVdInConfig(targetId, 0)
                     ? eventlog::findVd(vds, targetId)
                     : nullptr;
        }
        if (vd == nullptr) {
            continue;
        }
        const u16 ldRef = eventlog::vdLdRef(vd);
        for (const EventRecord& record : events) {
            if (!eventlog::isCcInconsistency(record, ldRef)) {
                continue;
            }
            if (showRecord(record, file) == -1) {
                return writeFailed(out);
            }
            anyShown = true;
        }
    }
    if (!anyShown) {
        if (file == nullptr) {
            printMessage(MSG_NO_CC_ERRORS);
        } else if (fprintfMessage(file, MSG_NO_CC_ERRORS) == -1) {
            return writeFailed(out);
        }
    }
    return closeWith(out, 0);
}

int EventsCp::process(CpController* unit, ParsedObject* parsed) {
    setOutputMode(OUTPUT_MODE_TEXT);
    number = shownControllerNumber(unit);
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (command == nullptr) {
        return -1;
    }
    int status = 0;
    if (command->getCommandId() == TOKEN_DELETE) {
        status = deleteEvents(unit);
        addEventMethodRow(status, "DeleteEvents");
    } else {
        ObjectListView objects(command->getObjectList());
        std::string type = "GETEVENTS";
        Mode mode = MODE_EVENTS;
        bool logInfo = false;
        for (u32 i = 0; i < objects.getCount() && !logInfo; ++i) {
            KeyValue* entry = objects.getAt(i);
            if (entry == nullptr) {
                continue;
            }
            if (entry->getKey() == TOKEN_EVENTLOG_INFO) {
                logInfo = true;
            } else if (entry->getKey() == TOKEN_RAID_TYPE) {
                type = upperCase(entry->getValue());
                if (const NamedValue* row = findName(kModes, type)) {
                    mode = Mode(row->value);
                }
            }
        }
        if (logInfo) {
            status = showEventLogInfo(unit);
            addEventMethodRow(status, "EventLogInfo");
        } else if (findName(kModes, type) != nullptr) {
            (*responseData)["Events"] = type;
            status = showEvents(unit, command, mode);
            addEventMethodRow(status, "");
        } else if (type == "LATEST") {
            (*responseData)["Latest Event:"] = json::Number(readOptions(command).latest);
            status = showLatestEvents(unit, command);
            addEventMethodRow(status, "");
        } else if (type == "CCINCON") {
            (*responseData)["CCINCON:"] = "Event with Included VDs";
            status = showCcInconEvents(unit, command);
            addEventMethodRow(status, "");
        }
    }
    if (!failureRows.Empty()) {
        *detailedStatus = failureRows;
    }
    (*responseData)["Controller Properties"] = successRows;
    return status;
}

OBJECT_SYNTAX_CREATOR(EventsCp)
