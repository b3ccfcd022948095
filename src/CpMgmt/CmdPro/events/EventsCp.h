// /cx show events [type=...] [filter=...] [file=...], /cx show eventloginfo and /cx delete events: the
// controller event log in the object syntax. Events are printed (or appended to the file) as they are
// read; the outcome is one result row.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"
#include "wire/blocks/EventBlocks.h"

class Adapter;
class CmdObject;
class FileHandle;

class EventsCp : public ObCliRootCp {
public:
    // The listings from a starting number on.
    enum Mode : u8 { MODE_SINCE_REBOOT = 1, MODE_SINCE_SHUTDOWN = 2, MODE_INCLUDE_DELETED = 3, MODE_EVENTS = 4 };
    // No class filter: every class passes.
    static const int kNoFilter = -100;

    explicit EventsCp(unsigned short variant);
    ~EventsCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    // The class a filter word selects (INFO 0 to FATAL 3, any case), else kNoFilter.
    static int filterClass(const std::string& word);
    static bool passes(const EventRecord& record, int filter);

private:
    struct Options {
        int filter = kNoFilter;
        std::string fileName;
        u16 latest = 0;
    };
    Options readOptions(CmdObject* command) const;
    // The manager and the adapter facade; null after printing the messages when asked to.
    Adapter* openAdapter(CpController* unit, bool printFailures);
    // The adapter and the log's information: 0, -1 without the adapter, or the read's status.
    int openLog(CpController* unit, bool printFailures, Adapter** adapter, EventLogInfoBlock** info);

    int deleteEvents(CpController* unit);
    int showEventLogInfo(CpController* unit);
    int showEvents(CpController* unit, CmdObject* command, Mode mode);
    int showLatestEvents(CpController* unit, CmdObject* command);
    int showCcInconEvents(CpController* unit, CmdObject* command);
    // One row into the success or the failure rows.
    void addEventMethodRow(int status, const char* method);
    // The record to the console, or into the file when one is open; -1 after a failed write.
    int showRecord(const EventRecord& record, FileHandle* file);

    u8 number;
    u32 shownEventMark;
    json::Array successRows;
    json::Array failureRows;
};
