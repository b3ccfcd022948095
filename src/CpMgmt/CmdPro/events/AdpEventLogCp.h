// -AdpEventLog: the log's sequence numbers, the clear, the listings into an event file and the
// consistency-check inconsistencies of chosen virtual drives.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/EventBlocks.h"

class Adapter;
class AdpEventLogPo;
class FileHandle;

class AdpEventLogCp : public CommandProcessor {
public:
    AdpEventLogCp() : noMatchingEvent(1) {}
    ~AdpEventLogCp() override {}

    // 0, the failing status or -1; with a class filter a success gives 1 when no event passed it.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The event passes a class filter of AdpEventLogPo bits (0: every class).
    static bool passesFilter(const EventRecord& record, u8 classFilter);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int clearLog(Adapter* adapter);
    int showLogInfo(const EventLogInfoBlock& info, u8 number);
    int listEvents(Adapter* adapter, const EventLogInfoBlock& info, AdpEventLogPo* po);
    int listLatest(Adapter* adapter, const EventLogInfoBlock& info, AdpEventLogPo* po);
    int listCcInconsistencies(CpController* unit, Adapter* adapter, const EventLogInfoBlock& info,
                              AdpEventLogPo* po);
    // Tests the records of one list reply; writes each into the file when there is one. 1 when the
    // listing without a file has its answer, 0 to go on, -1 after a failed write.
    int takeBatch(const u8* list, u32 records, u8 classFilter, FileHandle* file);

    u32 noMatchingEvent;
};
