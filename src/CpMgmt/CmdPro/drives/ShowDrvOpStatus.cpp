// /cx[/ex]/sx show rebuild|copyback|initialization|erase: one progress row per addressed drive.
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/PhysicalDevice.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

// Reports how far a background operation has come on each addressed drive. The first matching
// keyword selects a table entry, which gives the operation's bit and the progress word to read.
// The drive run then fetches a progress block per drive and turns it into a response row. The
// entry is chosen once, before the run, and shared by the drives.
const u16 kProgressDone = 0xFFFF;

enum class Field { Rebuild, Clear }; // the progress word at 4 or at 12

struct Progress {
    u16 keyword;
    const char* name;
    u32 bit;
    Field field;
};

// Two operations share each progress word: rebuild and copyback read one, initialization and erase
// the other. The bit is what tells them apart, so bit and field must be kept matched in a row.
const Progress kProgresses[] = {
    {TOKEN_REBUILD, "Show Drive Rebuild Status", kPdOpRebuild, Field::Rebuild},
    {TOKEN_COPYBACK, "Show Drive Copyback Status", kPdOpCopyback, Field::Rebuild},
    {TOKEN_INITIALIZATION, "Show Drive Initialization Status", kPdOpClear, Field::Clear},
    {TOKEN_ERASE, "Show Drive Erase Status", kPdOpErase, Field::Clear},
};

json::Object progressRow(const std::string& drive, const PdProgressBlock& block, const Progress& shown) {
    json::Object row;
    row["Drive-ID"] = drive;
    // Only the first byte of the running and paused words is looked at.
    const bool running = (block.active & 0xFF & shown.bit) != 0;
    // Paused needs both bits. An operation marked suspended but not active is shown as not in
    // progress, and neither case shows a percentage.
    if (!running || (block.suspended & 0xFF & shown.bit) != 0) {
        row["Progress%"] = "-";
        row["Status"] = running ? "Paused" : "Not in progress";
        return row;
    }
    const u16 done = shown.field == Field::Rebuild ? block.rebuildProgress : block.clearProgress;
    // The word is a fraction of 65535: 16384 gives about 25.0 and 65535 gives 100, which is also
    // the one value reported as completed.
    row["Progress%"] = json::Number(double(float(done) * 100.0f / 65535.0f));
    row["Status"] = done == kProgressDone ? "Completed" : "In progress";
    return row;
}

} // namespace

class ShowDrvOpStatus : public ObCliRootCp {
public:
    explicit ShowDrvOpStatus(unsigned short variant) : ObCliRootCp(variant) {}

    int process(CpController* unit, ParsedObject* parsed) override {
        CmdObject* command = dynamic_cast<CmdObject*>(parsed);
        if (command == nullptr) {
            return openRun(unit, command, RunOpening{}, nullptr);
        }
        ObjectListView objects(command->getObjectList());
        const Progress* shown = nullptr;
        for (const Progress& p : kProgresses) {
            // The null test keeps the first match in table order when several keywords are
            // present, whatever their order on the command line.
            if (shown == nullptr && objects.countObjects(p.keyword) != 0) {
                shown = &p;
            }
        }
        return runOnDrives(unit, command, [&](PhysicalDevice* drive) {
            // With no known keyword the drive still counts as done with status 0, but gets no row
            // here.
            if (shown == nullptr) {
                return DriveOutcome::done(0);
            }
            operationName = shown->name;
            PdProgressBlock block{};
            const int status = drive->getProgress(&block) & 0xFF;
            if (status == 0) {
                // A failed read adds no progress row; the status alone carries the failure.
                responseArray->Insert(progressRow(driveName(drive), block, *shown));
            }
            return DriveOutcome::done(status);
        });
    }
};

OBJECT_SYNTAX_CREATOR(ShowDrvOpStatus)
