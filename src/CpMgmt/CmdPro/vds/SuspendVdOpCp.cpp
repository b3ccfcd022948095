// /cx/vX[,Y|-Z]|vall pause cc|bgi|migrate: pauses a running check, background initialisation or migration.
#include "CpMgmt/CmdPro/vds/VdOpFrame.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"
#include "raid/VirtualDisk.h"

namespace {

// A background initialisation pauses with the check's question and request.
const VdOpFrame::Operation kPauses[] = {
    {TOKEN_CC, 0, "CC", "CC", {{&VirtualDisk::isSuspendCcAllowed, "Failed to Pause CC", "Pause CC not possible", false}, {}},
     &VirtualDisk::suspendCc, "Failed to Pause CC"},
    {TOKEN_BGI, 0, "BGI", "BGI",
     {{&VirtualDisk::isSuspendCcAllowed, "Failed to Pause BGI", "Pause BGI not possible", false}, {}},
     &VirtualDisk::suspendCc, "Failed to Pause BGI"},
    {TOKEN_MIGRATE, 0, "Migrate", "MIGRATE",
     {{&VirtualDisk::isSuspendReconstructionAllowed, "Failed to Pause Migrate", "Pause Migrate not possible",
       false},
      {}},
     &VirtualDisk::suspendReconstruction, "Failed to Pause Migrate"},
};

const VdOpFrame::FrameTexts kTexts = {"Pause", "Pause Vd Operation failed", "Pause Vd Operation failed", true,
                                      false};

} // namespace

class SuspendVdOpCp : public VdOpFrame {
public:
    explicit SuspendVdOpCp(unsigned short variant) : VdOpFrame(variant, kTexts, kPauses, 3) {}
};

OBJECT_SYNTAX_CREATOR(SuspendVdOpCp)
