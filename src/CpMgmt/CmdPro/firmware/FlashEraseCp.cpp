// /cx flasherase: erases the controller's flash memory and shows the bad block count it reports.
#include "CpMgmt/CmdPro/firmware/FlashEraseCp.h"

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "raid/Adapter.h"

namespace {

// getBadBlockCount's flag that erases the flash before counting.
const u8 kEraseFirst = 1;

} // namespace

FlashEraseCp::FlashEraseCp(unsigned short variant) : ObCliRootCp(variant) {}

int FlashEraseCp::process(CpController* unit, ParsedObject* parsed) {
    RunStart start;
    if (openRun(unit, parsedAs<CmdObject>(parsed), kAdapterRunOpening, &start) != 0) {
        return -1;
    }
    u32 counts[2] = {0, 0};
    const int status = start.adapter->getBadBlockCount(counts, kEraseFirst);
    json::Array rows;
    if (status == 0) {
        json::Object row;
        row["Ctrl"] = json::UnknownElement(unsigned(start.controller));
        row["Property"] = "Bad Block Count";
        row["Value"] = json::UnknownElement(unsigned(counts[0]));
        rows.Insert(row);
        showDetailedAlways = 1;
    }
    return endWithOperation(status, "Flash Erase", "Flash Erase Completed. Please reboot the system.", rows);
}

OBJECT_SYNTAX_CREATOR(FlashEraseCp)
