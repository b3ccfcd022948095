// /cx show all: the complete controller report.
#include "CpMgmt/CmdPro/controller/ShowCtrlAllCp.h"

#include "CpMgmt/CmdPro/config/ForeignSummary.h"
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/ParsedObject.h"
#include "core/ExitStatus.h"
#include "core/SizeText.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace {

// Builds the full report in two passes over the controller: first the table of adapter sections,
// then the schedule, the foreign configuration and the summaries borrowed from ShowCtrlCp. Only a
// failed opening or a failed read of the controller information ends the run early. A later
// failure goes through sectionFailed, which sets the shared failed flag, and process turns that
// flag into the final status 0 or 1.
struct InfoSection {
    const char* member;
    int (Adapter::*fill)(json::Object* out);
    const char* fallbackText;
};

const InfoSection kInfoSections[] = {
#include "CpMgmt/CmdPro/controller/ShowCtrlAllSections.def"
};

const char kNoManager[] = "Failed to get RAID Manager Instance";
const char kNoAdapter[] = "getAdapter failed";
const char kNoCtrlInfo[] = "CTRL_GET_INFO failed";
const char kScheduleFailed[] = "Failed to get Schedule Task Info";
// The highest bit of a u64; a shift by 64 or more would be undefined.
const u8 kLargestStripExponent = 63;

} // namespace

ShowCtrlAllCp::ShowCtrlAllCp(unsigned short variant) : ObCliRootCp(variant), failed(false) {}

std::string ShowCtrlAllCp::stripSizeText(u8 code) {
    if (code == 0) {
        return "512Bytes";
    }
    // Code 0 has returned above, so code - 1 cannot be negative. Code 7 gives exponent 6 and thus
    // 64 KB; codes from 64 up all give exponent 63.
    const u8 exponent = code - 1 < kLargestStripExponent ? u8(code - 1) : kLargestStripExponent;
    return sizeText(u64(1) << exponent);
}

// Prefers the firmware's text for the status and takes the section's own only when that is empty.
// Clearing before the insert leaves one row, that of the latest failure.
void ShowCtrlAllCp::sectionFailed(u8 status, const char* fallbackText) {
    std::string text = getFwStatusText(status);
    if (text.empty()) {
        text = fallbackText;
    }
    json::Object row;
    fillCtrlStatusRow(getControllerId(), status, text, row);
    detailedStatus->Clear();
    detailedStatus->Insert(row);
    failed = true;
}

int ShowCtrlAllCp::process(CpController* unit, ParsedObject* parsed) {
    // Cleared for each run, so a failure in an earlier run does not reach this one.
    failed = false;
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RunStart start;
    const RunOpening opening = {kNoManager, kNoAdapter, true, false};
    if (openRun(unit, command, opening, &start) != 0) {
        return statusByte(-1);
    }
    // Read before the sections because the capabilities section takes its strip sizes from this
    // block.
    CtrlInfoBlock info;
    u8 status = statusByte(start.adapter->getControllerInfo(&info));
    if (status != 0) {
        setStatus(status, kNoCtrlInfo);
        return status;
    }
    json::Object& data = *responseData;
    for (const InfoSection& section : kInfoSections) {
        json::Object part;
        // The section is recognised by its member pointer, so the comparison must follow if the
        // table gets another getter for the basics.
        if (section.fill == &Adapter::getBasicInfo) {
            part["Controller"] = json::UnknownElement(unsigned(start.controller));
        }
        status = statusByte((start.adapter->*section.fill)(&part));
        if (section.fill == &Adapter::getCapabilities) {
            part["Min Strip Size"] = stripSizeText(info.minStripSize);
            part["Max Strip Size"] = stripSizeText(info.maxStripSize);
        }
        if (status != 0) {
            sectionFailed(status, section.fallbackText);
        }
        // Entered after a failure too, with whatever the getter left in part, so the member is
        // present in the report either way.
        data[section.member] = std::move(part);
    }

    // The schedule: a firmware that does not know the command shows "NA"; another failure leaves it out.
    json::Object schedule;
    status = statusByte(start.adapter->getScheduleTaskInfo(&schedule));
    if (status == 0) {
        data["Scheduled Tasks"] = std::move(schedule);
    } else if (status == kFwStatusInvalidRequest) {
        // This branch does not call sectionFailed, so the missing command alone leaves the report
        // at status 0.
        data["Scheduled Tasks"] = "NA";
    } else {
        sectionFailed(status, kScheduleFailed);
    }

    ObjectListView objects(command->getObjectList());
    status = statusByte(addForeignSummary(TOKEN_CPID_CTRL_SWALL, objects));
    if (status != 0) {
        sectionFailed(status, "Failed to get Foreign config");
    }
    ShowCtrlCp summary(TOKEN_CPID_CTRL_SWALL);
    struct Summary {
        int status;
        const char* fallbackText;
    };
    // A braced list is evaluated from left to right, so the five sections run in this order, and
    // all have run before the first status is looked at.
    const Summary summaries[] = {
        {summary.showTopology(start.manager), "Failed to get DG Info"},
        {summary.showVdList(start.manager), "Failed to get VD Info"},
        {summary.showPdList(start.manager), "Failed to get PD Info"},
        {showEnclosureSummary(), "Failed to get Enclosure Info"},
        {summary.addBbuSummary(unit), "Failed to get BBU Info"},
    };
    for (const Summary& s : summaries) {
        status = statusByte(s.status);
        if (status != 0) {
            sectionFailed(status, s.fallbackText);
        }
    }
    // The borrowed sections' own texts are not the report's description.
    const u32 envelope = failed ? 1 : 0;
    setStatus(envelope, std::string());
    return int(envelope);
}

OBJECT_SYNTAX_CREATOR(ShowCtrlAllCp)
