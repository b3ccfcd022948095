// /cx/vX[,Y|-Z]|vall stop init|cc|bgi: stops a running initialisation, check or background initialisation.
#include "CpMgmt/CmdPro/vds/VdOpFrame.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"
#include "raid/VirtualDisk.h"

namespace {

const VdOpFrame::Operation kStops[] = {
    {TOKEN_INIT, 0, "INIT", "INIT",
     {{&VirtualDisk::isInitActive, "Failed to stop Init", "Init not in progress", false},
      {&VirtualDisk::isStopInitAllowed, "Failed to stop INIT", "Stop Init not possible", false}},
     &VirtualDisk::stopInit, "Failed to stop Init"},
    {TOKEN_CC, 0, "CC", "CC",
     {{&VirtualDisk::isCcActive, "Failed to stop CC", "CC not in progress", false},
      {&VirtualDisk::isStopCcAllowed, "Failed to stop CC", "Stop CC not possible", false}},
     &VirtualDisk::stopCc, "Failed to stop CC"},
    // A background initialisation stops with the check's stop, without an allowed-operation question.
    {TOKEN_BGI, 0, "BGI", "BGI",
     {{&VirtualDisk::isBgiActive, "Failed to stop BGI", "BGI not in progress", false}, {}},
     &VirtualDisk::stopCc, "Failed to stop BGI"},
};

const VdOpFrame::FrameTexts kTexts = {"Stop", "Stop Vd Operation failed", "Stop Vd Operation", false, true};

} // namespace

class StopVdOpCp : public VdOpFrame {
public:
    explicit StopVdOpCp(unsigned short variant) : VdOpFrame(variant, kTexts, kStops, 3) {}
};

OBJECT_SYNTAX_CREATOR(StopVdOpCp)
