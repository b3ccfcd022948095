// /cx[/ex]/sx pause rebuild|copyback, on a controller that can hold background operations.
#include "CpMgmt/CmdPro/drives/DrvOpFamily.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"

namespace {

// Pairs each pause keyword with its allowed check and command, and leaves the work to DrvOpFamily.
// The progress bit is 0, so no progress is read and the two texts that belong to it can stay null.
const DrvOpFamily::Operation kPauses[] = {
    {TOKEN_REBUILD, "Pause Drive Rebuild", askDrive<&PhysicalDevice::isSuspendRebuildAllowed>,
     "Pause Rebuild is not allowed.", 0, nullptr, nullptr, &PhysicalDevice::suspendRebuild},
    {TOKEN_COPYBACK, "Pause Drive Copyback", askDrive<&PhysicalDevice::isSuspendCopybackAllowed>,
     "Pause Copyback is not allowed.", 0, nullptr, nullptr, &PhysicalDevice::suspendCopyback},
};

// The base class keeps a reference to this object, so it must outlive the command objects, which
// its static storage ensures.
const DrvOpFamily::Verb kPause = {"On Controller %d, Pause background operations is not allowed!", kPauses,
                                  sizeof kPauses / sizeof kPauses[0]};

} // namespace

class PauseDrvOps : public DrvOpFamily {
public:
    explicit PauseDrvOps(unsigned short variant) : DrvOpFamily(variant, kPause) {}
};

OBJECT_SYNTAX_CREATOR(PauseDrvOps)
