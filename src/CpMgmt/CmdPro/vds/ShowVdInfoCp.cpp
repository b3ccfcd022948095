// /cx/vX|vall show: the virtual-drive table, the detail of each drive and background progress.
#include "CpMgmt/CmdPro/vds/ShowVdInfoCp.h"

#include <cstdio>

#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "wire/blocks/LdInfo.h"
#include "raid/RaidManager.h"
#include "raid/RaidElement.h"
#include "raid/VirtualDisk.h"

namespace {

const char kShowFailed[] = "Show Vd failed";
const char kInvalidVd[] = "Invalid VD number";
// The progress counter runs over the full u16 range, with 65535 as 100 percent.
const u16 kProgressDone = 65535;

struct ProgressForm {
    u32 token;
    u8 operation;
};
const ProgressForm kProgressForms[] = {
    {TOKEN_INIT, ShowVdInfoCp::kProgressInit},
    {TOKEN_CC, ShowVdInfoCp::kProgressCc},
    {TOKEN_BGI, ShowVdInfoCp::kProgressBgi},
    {TOKEN_MIGRATE, ShowVdInfoCp::kProgressMigrate},
};

struct ProgressField {
    u8 operation;
    const char* name;
    // A pointer to member lets one loop read a different counter of the same block for each
    // operation.
    u16 LdProgressBlock::*progress;
    u32 bit;
    // False for INIT, whose row therefore never reads "Paused".
    bool showsPause;
};
const ProgressField kProgressFields[] = {
    {ShowVdInfoCp::kProgressInit, "INIT", &LdProgressBlock::initProgress, LD_ACTIVE_INIT, false},
    {ShowVdInfoCp::kProgressCc, "CC", &LdProgressBlock::ccProgress, LD_ACTIVE_CC, true},
    {ShowVdInfoCp::kProgressBgi, "BGI", &LdProgressBlock::bgiProgress, LD_ACTIVE_BGI, true},
    {ShowVdInfoCp::kProgressMigrate, "Migrate", &LdProgressBlock::reconProgress, LD_ACTIVE_RECON, true},
};

VirtualDisk* vdWithTarget(List<VirtualDisk*>* vds, int target) {
    // The range test comes before the narrowing cast; without it 256 would become target 0 and
    // pick another drive.
    return target >= 0 && target <= 0xFF ? findVdByTarget(vds, u8(target)) : nullptr;
}

} // namespace

ShowVdInfoCp::ShowVdInfoCp(unsigned short variant) : ObCliRootCp(variant) {}

void ShowVdInfoCp::addVdProgressRow(u8 vd, const LdProgressBlock& progress, u8 operation, json::Object& row) {
    row["VD"] = json::Integer(vd);
    // Finds the one table row for the operation and returns after it. An operation outside the
    // table leaves a row with only "VD".
    for (const ProgressField& f : kProgressFields) {
        if (f.operation != operation) {
            continue;
        }
        row["Operation"] = f.name;
        if (progress.active & f.bit) {
            const u16 value = progress.*f.progress;
            // The division truncates, so 100 appears only at the full count: 32768 gives 50, and
            // 65534 gives 99.
            row["Progress%"] = json::Integer(long(u32(value) * 100 / kProgressDone));
            row["Status"] = value == kProgressDone ? "Completed" : "In progress";
            if (operation == kProgressMigrate) {
                const u32 e = progress.reconElapsed;
                char text[16] = {};
                // Seconds are split into hours, minutes and seconds: 3725 becomes 01:02:05. Even
                // the largest u32 needs 13 characters, which fits.
                snprintf(text, sizeof text, "%02d:%02d:%02d", int(e / 3600), int(e % 3600 / 60), int(e % 60));
                row["Time Elapsed"] = text;
            }
        } else {
            row["Progress%"] = "-";
            // The pause bit counts only while the active bit is clear; an active operation is
            // shown as running.
            row["Status"] = f.showsPause && (progress.paused[0] & f.bit) ? "Paused" : "Not in progress";
        }
        return;
    }
}

// Selects one of four views, then visits each selected drive. Every visit leaves a status row, and
// what the views collect goes into the response at the end, so one unreadable drive does not hide
// the others.
int ShowVdInfoCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    RunStart start;
    const RunOpening opening = {kShowFailed, nullptr, false, false};
    if (openRun(unit, command, opening, &start) != 0) {
        setStatus(u32(-1), kShowFailed);
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    RaidManager* manager = start.manager;
    u8 count = 0;
    int status = manager->getVdCount(&count);
    if (status != 0) {
        std::string text = getFwStatusText(status);
        setStatus(u32(-1), text.empty() ? kShowFailed : text);
        return -1;
    }
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool allVds = isAllObjects(first);
    const u32 selected = allVds ? count : objects.countObjects(TOKEN_OBJ_VD);
    if (count == 0) {
        setStatus(0, "No VDs have been configured");
        return 0;
    }
    List<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) {
        setStatus(u32(-1), kShowFailed);
        return -1;
    }
    manager->sortVdList(vds);

    const bool all = objects.countObjects(TOKEN_ALL) != 0;
    const bool autoBgi = objects.countObjects(TOKEN_AUTOBGI) != 0;
    int progressOperation = -1;
    for (const ProgressForm& form : kProgressForms) {
        // There is no break, so if several operations are named, the last one in table order is
        // shown.
        if (objects.countObjects(form.token) != 0) {
            progressOperation = form.operation;
        }
    }
    json::Array section;
    bool failed = false;
    VirtualDisk* shown = nullptr;
    auto statusRow = [&](int target, int code, const std::string& text) {
        json::Object row;
        // A typed number shows as written; the -1 of a list shorter than its count as one byte.
        fillVdRow(target < 0 ? u32(u8(target)) : u32(target), u32(code), text, row);
        detailedStatus->Insert(row);
        if (code != 0) {
            failed = true;
        }
    };
    // Uses the firmware's text for the code and the fallback only when there is none.
    auto failure = [&](int target, int code, const char* fallback) {
        std::string text = getFwStatusText(code);
        statusRow(target, code, text.empty() ? fallback : text);
    };
    for (u32 i = 0; i < selected; ++i) {
        int target = 0;
        if (allVds) {
            target = i < vds->size() ? vdTargetId(vds->get(i)) : -1;
        } else {
            target = getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i));
        }
        VirtualDisk* vd = nullptr;
        if (target >= 0 && target <= 0xFF && manager->isVdInConfig(u8(target), 0)) {
            vd = vdWithTarget(vds, target);
        }
        if (vd == nullptr) {
            statusRow(target, -1, kInvalidVd);
            continue;
        }
        int s = 0;
        // The views are tested in a fixed order: progress, AutoBGI, full detail, then the table.
        // With both an operation and "all" given, progress is shown.
        if (progressOperation >= 0) {
            LdProgressBlock progress;
            if ((s = statusByte(vd->getProgress(&progress))) != 0) {
                failure(target, s, "Could not get the progress");
                continue;
            }
            json::Object row;
            addVdProgressRow(u8(target), progress, u8(progressOperation), row);
            section.Insert(row);
        } else if (autoBgi) {
            u8 noBgi = 0;
            if ((s = statusByte(vd->getNoBgi(&noBgi))) != 0) {
                failure(target, s, "Failed to get AutoBGI Info");
                continue;
            }
            json::Object row;
            row["VD"] = json::Integer(target);
            // The stored flag is the negative: nonzero means AutoBGI is off.
            row["AutoBGI"] = noBgi != 0 ? "OFF" : "ON";
            section.Insert(row);
        } else if (all) {
            // The detail is written straight into the response; section stays empty in this view.
            if ((s = vd->addDetailedInfo(*responseData)) != 0) {
                failure(target, s, "Failed to get VD information");
                continue;
            }
        } else {
            json::Object row;
            if ((s = vd->addToVdTable(row)) != 0) {
                failure(target, s, "Failed to get VD information");
                continue;
            }
            // A drive may add no table row and still gets a success status below.
            if (!row.Empty()) {
                section.Insert(row);
                // Keeps the last drive that gave a row; the legend is taken from it after the
                // loop.
                shown = vd;
            }
        }
        statusRow(target, 0, std::string());
    }
    // Without a collected row the response gets no empty section; the status rows alone tell what
    // happened.
    if (!all && !section.Empty()) {
        if (progressOperation >= 0 || autoBgi) {
            (*responseData)["VD Operation Status"] = section;
        } else {
            (*responseData)["Virtual Drives"] = section;
            if (shown != nullptr) {
                (*responseData)["Legacy Message"] = shown->getTableLegend();
            }
        }
    }
    // The dispatcher writes the envelope from the returned status.
    const u32 envelope = failed ? 1 : 0;
    setStatus(envelope, std::string());
    return int(envelope);
}

OBJECT_SYNTAX_CREATOR(ShowVdInfoCp)
