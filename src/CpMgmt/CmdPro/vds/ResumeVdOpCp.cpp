// /cx/vX[,Y|-Z]|vall resume cc|bgi|migrate: resumes a paused check, background initialisation or migration.
#include "CpMgmt/CmdPro/vds/VdOpFrame.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"
#include "raid/VirtualDisk.h"

namespace {

// A background initialisation resumes with the check's question and request.
const VdOpFrame::Operation kResumes[] = {
    {TOKEN_CC, 0, "CC", "CC",
     {{&VirtualDisk::isResumeCcAllowed, "Failed to Resume CC", "Resume CC not possible", false}, {}},
     &VirtualDisk::resumeCc, "Failed to Resume CC"},
    {TOKEN_BGI, 0, "BGI", "BGI",
     {{&VirtualDisk::isResumeCcAllowed, "Failed to resume BGI", "Resume BGI not possible", false}, {}},
     &VirtualDisk::resumeCc, "Failed to resume BGI"},
    {TOKEN_MIGRATE, 0, "Migrate", "MIGRATE",
     {{&VirtualDisk::isResumeReconstructionAllowed, "Failed to resume Migrate", "Resume Migrate not possible",
       false},
      {}},
     &VirtualDisk::resumeReconstruction, "Failed to resume Migrate"},
};

// The same failure text fills both failure slots, so an edit to the wording has to be made twice.
const VdOpFrame::FrameTexts kTexts = {"Resume", "Resume Vd Operation failed", "Resume Vd Operation failed",
                                      true, false};

} // namespace

// Adds no behaviour of its own: the three resume operations differ only in the rows of kResumes,
// and VdOpFrame is handed those rows with the texts.
class ResumeVdOpCp : public VdOpFrame {
public:
    // The 3 is the row count of kResumes (CC, BGI, Migrate) and must change together with the
    // table.
    explicit ResumeVdOpCp(unsigned short variant) : VdOpFrame(variant, kTexts, kResumes, 3) {}
};

OBJECT_SYNTAX_CREATOR(ResumeVdOpCp)
