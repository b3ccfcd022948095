// -AdpEventLog: the event log's sequence numbers, its clear and its listings into an event file.
#include "CpMgmt/CmdPro/events/AdpEventLogCp.h"

#include <set>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/events/EventLogReads.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Selectors.h"
#include "fwdata/events/EventText.h"
#include "parsers/events/AdpEventLogPo.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u8 kLowestFilteredClass = 0;
const u8 kHighestFilteredClass = 3;
// Class 0's filter bit; class n has the bit n places higher.
const u8 kFirstClassBit = AdpEventLogPo::CLASS_INFO;

// The event file for the first adapter of the run is replaced, for the others appended to. An -aALL
// line gives every adapter the first adapter's object, so the files already written are remembered.
FileHandle* openFileOnce(OutputFile& out, const AdpEventLogPo* po) {
    static std::set<std::string> written;
    const std::string& name = po->getFileName();
    const bool replace = po->getAppend() == 0 && written.count(name) == 0;
    FileHandle* file = out.open(name, replace);
    if (file != nullptr) {
        written.insert(name);
    }
    return file;
}

// The event file of a listing; null after logging.
FileHandle* openEventFile(OutputFile& out, const AdpEventLogPo* po) {
    const std::string& name = po->getFileName();
    FileHandle* file = openFileOnce(out, po);
    if (file == nullptr) {
        ARCO_DEBUG_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_ERROR, LOG_STR_FILE_OPEN_FAILED, name.c_str());
    }
    return file;
}

// A failed write of the event file: the message, and the operation ends with -1.
int writeFailed() {
    printMessage(MSG_FILE_WRITE_FAILED);
    return -1;
}

// Closes the event file after a failed write.
int writeFailed(OutputFile& out) {
    out.finish(false);
    return writeFailed();
}

// Closes the event file at the end of an operation with that result; a file that could not be written
// whole fails it.
int closeWith(OutputFile& out, int result) {
    if (result != 0) {
        return result;
    }
    return out.finish() != 0 ? writeFailed() : 0;
}

u32 startOf(const EventLogInfoBlock& info, u8 operation) {
    switch (operation) {
    case AdpEventLogPo::OPERATION_SINCE_REBOOT:
        return info.boot;
    case AdpEventLogPo::OPERATION_SINCE_SHUTDOWN:
        return info.shutdown;
    case AdpEventLogPo::OPERATION_EVENTS:
        return info.clear;
    default:
        return info.oldest;
    }
}

} // namespace

bool AdpEventLogCp::passesFilter(const EventRecord& record, u8 classFilter) {
    if (classFilter == 0) {
        return true;
    }
    if (record.eventClass < kLowestFilteredClass || record.eventClass > kHighestFilteredClass) {
        return false;
    }
    return (classFilter & (kFirstClassBit << record.eventClass)) != 0;
}

int AdpEventLogCp::clearLog(Adapter* adapter) {
    return adapter->clearEventLog();
}

int AdpEventLogCp::showLogInfo(const EventLogInfoBlock& info, u8 number) {
    printMessage(MSG_ADAPTER_TITLE, int(number));
    printMessage(MSG_EVENT_LOG_INFO, static_cast<unsigned long>(info.newest), static_cast<unsigned long>(info.oldest),
                 static_cast<unsigned long>(info.clear), static_cast<unsigned long>(info.shutdown),
                 static_cast<unsigned long>(info.boot));
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpEventLogCp::takeBatch(const u8* list, u32 records, u8 classFilter, FileHandle* file) {
    for (u32 i = 0; i < records; ++i) {
        const EventRecord& record = eventlog::recordAt(list, i);
        const bool passes = passesFilter(record, classFilter);
        if (passes) {
            noMatchingEvent = 0;
        }
        if (file == nullptr) {
            // Without a file the listing only tells whether a record passes.
            if (passes) {
                return 1;
            }
            continue;
        }
        if (eventtext::writeEvent(record, file) == -1) {
            return -1;
        }
    }
    return 0;
}

int AdpEventLogCp::listEvents(Adapter* adapter, const EventLogInfoBlock& info, AdpEventLogPo* po) {
    const int number = po->getAdapter();
    const u32 start = startOf(info, po->getOperation());
    // A start before the oldest starts at the oldest; the two compare in log order, as the numbers
    // wrap.
    const u32 first = eventlog::startAtOldest(info, start);
    u32 count = 0;
    int status = adapter->getEventCount(&count, first, kEventSelectAll);
    if (status != 0 && status != kEventStatusPastNewest) {
        ARCO_APP_LOG(LOG_MOD_COMMAND_TOOL, LOG_ERROR, "Failed to get event count");
        return -1;
    }
    OutputFile out;
    FileHandle* file = nullptr;
    if (!po->getFileName().empty()) {
        file = openEventFile(out, po);
        if (file == nullptr) {
            return -1;
        }
        if (fprintfMessage(file, MSG_NEWLINE) == -1 ||
            fprintfMessage(file, MSG_EVENT_COUNT, number, static_cast<unsigned long>(count)) == -1) {
            return writeFailed(out);
        }
    }
    int result = eventlog::readBatches(adapter, first, info, [&](const u8* list, u32 records) {
        const int taken = takeBatch(list, records, po->getClassFilter(), file);
        return taken == -1 ? writeFailed(out) : taken;
    });
    return closeWith(out, result);
}

int AdpEventLogCp::listLatest(Adapter* adapter, const EventLogInfoBlock& info, AdpEventLogPo* po) {
    const u32 wanted = po->getEventCount();
    OutputFile out;
    FileHandle* file = nullptr;
    if (!po->getFileName().empty()) {
        file = openEventFile(out, po);
        if (file == nullptr) {
            return -1;
        }
    }
    u32 written = 0;
    u32 last = 0;
    auto take = [&](const EventRecord& record) {
        if (!passesFilter(record, po->getClassFilter())) {
            return 0;
        }
        noMatchingEvent = 0;
        if (file == nullptr) {
            return 1;
        }
        // A number that no longer exists answers the next newer event: it is written once.
        if (written == 0 || record.seq != last) {
            if (eventtext::writeEvent(record, file) == -1) {
                return writeFailed(out);
            }
            last = record.seq;
            ++written;
        }
        return written < wanted ? 0 : 1;
    };
    const int result = wanted == 0 ? 0 : eventlog::countDown(adapter, info, take);
    return closeWith(out, result);
}

int AdpEventLogCp::listCcInconsistencies(CpController* unit, Adapter* adapter, const EventLogInfoBlock& info,
                                         AdpEventLogPo* po) {
    const int number = po->getAdapter();
    RaidManager* manager = unitRaidManager(unit);
    u8 vdCount = 0;
    if (manager == nullptr || manager->getVdCount(&vdCount) != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "VD count");
        return -1;
    }
    const std::vector<u8>& lds = po->getLdList();
    const bool allDrives = po->namesAllLds();
    const u32 selected = allDrives ? vdCount : u32(lds.size());
    if (vdCount == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, number);
        return -1;
    }
    std::vector<EventRecord> events;
    List<VirtualDisk*>* vds = nullptr;
    bool none = false;
    int status = eventlog::collectVdEvents(manager, adapter, info.boot, number, &events, &vds, &none);
    if (status != 0 || none) {
        return status;
    }
    OutputFile out;
    FileHandle* file = openFileOnce(out, po);
    if (file == nullptr) {
        printMessage(MSG_FILE_OPEN_FAILED, po->getFileName().c_str());
        return -1;
    }
    int result = 0;
    bool anyWritten = false;
    if (fprintfMessage(file, MSG_ADAPTER_TITLE, number) == -1) {
        return writeFailed(out);
    }
    for (u32 i = 0; i < selected; ++i) {
        VirtualDisk* vd = nullptr;
        if (allDrives) {
            vd = i < vds->size() ? vds->get(i) : nullptr;
        } else {
            const u8 targetId = lds[i];
            vd = manager->isVdInConfig(targetId, 0) ? eventlog::findVd(vds, targetId) : nullptr;
            if (vd == nullptr) {
                printMessage(MSG_VD_NOT_FOUND, number, int(targetId));
                if (fprintfMessage(file, MSG_VD_NOT_FOUND, number, int(targetId)) == -1) {
                    return writeFailed(out);
                }
                result = -1;
                continue;
            }
        }
        if (vd == nullptr) {
            continue;
        }
        const u16 ldRef = eventlog::vdLdRef(vd);
        for (const EventRecord& record : events) {
            if (!eventlog::isCcInconsistency(record, ldRef)) {
                continue;
            }
            if (eventtext::writeEvent(record, file) == -1) {
                return writeFailed(out);
            }
            anyWritten = true;
        }
    }
    if (!anyWritten) {
        printMessage(MSG_NO_CC_ERRORS);
        if (fprintfMessage(file, MSG_NO_CC_ERRORS) == -1) {
            return writeFailed(out);
        }
    }
    // The file holds what was found also when a named drive did not exist.
    return out.finish() != 0 ? writeFailed() : result;
}

int AdpEventLogCp::process(CpController* unit, ParsedObject* parsed) {
    AdpEventLogPo* po = parsedAs<AdpEventLogPo>(parsed, unit, "AdpEventLogPo *");
    if (!po) {
        return -1;
    }
    int result = -1;
    Adapter* adapter = requireAdapter(unit);
    const u8 operation = po->getOperation();
    if (adapter == nullptr) {
        result = -1;
    } else if (operation == AdpEventLogPo::OPERATION_CLEAR) {
        result = clearLog(adapter);
    } else if (operation <= AdpEventLogPo::OPERATION_CC_INCONSISTENCIES) {
        EventLogInfoBlock* info = nullptr;
        result = adapter->getEventLogInfo(&info);
        switch (result != 0 ? u8(0xFF) : operation) {
        case 0xFF:
            break;
        case AdpEventLogPo::OPERATION_LOG_INFO:
            result = showLogInfo(*info, po->getAdapter());
            break;
        case AdpEventLogPo::OPERATION_LATEST:
            result = listLatest(adapter, *info, po);
            break;
        case AdpEventLogPo::OPERATION_CC_INCONSISTENCIES:
            result = listCcInconsistencies(unit, adapter, *info, po);
            break;
        default:
            result = listEvents(adapter, *info, po);
            break;
        }
    }
    if (result != 0) {
        printMessage(MSG_TEXT, "AdpEventLog failed\n");
        return result;
    }
    printMessage(MSG_TEXT, "Success in AdpEventLog\n");
    return po->getClassFilter() != 0 ? int(noMatchingEvent) : 0;
}

LEGACY_CP_REGISTRATION(AdpEventLogCp, TOKEN_ADPEVENTLOG);
