// /cx[/ex]/sx stop|abort rebuild|initialization|locate|copyback|erase.
#include "CpMgmt/CmdPro/drives/DrvOpFamily.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/TokenCodes.h"
#include "wire/blocks/PdProgressBlock.h"

namespace {

// Supplies the stop verb of DrvOpFamily as a table of operations, with permission queries,
// progress bits, refusal texts and the drive methods that stop the work. The class only hands the
// verb to its base. The one function here adapts a drive method that does not fit the query form
// of the table.
const char kNotAllowed[] = "Operation not allowed.";

// Turns a plain yes or no into the 1 or 0 written through the pointer. It returns 0 in both cases,
// so this query itself never reports a failure.
int askStopErase(PhysicalDevice* drive, u8* answer) {
    *answer = drive->isStopEraseAllowed() ? 1 : 0;
    return 0;
}

// Initialization has no permission query and relies on its progress bit; erase has both a query
// and a bit.
const DrvOpFamily::Operation kStops[] = {
    {TOKEN_REBUILD, "Stop Drive Rebuild", askDrive<&PhysicalDevice::isStopRebuildAllowed>, kNotAllowed, 0,
     nullptr, nullptr, &PhysicalDevice::stopRebuild},
    {TOKEN_INITIALIZATION, "Stop Drive Initialization", nullptr, nullptr, kPdOpClear,
     "Drive initialization is not in progress.", nullptr, &PhysicalDevice::stopClear},
    {TOKEN_LOCATE, "Stop Drive Locate", askDrive<&PhysicalDevice::isLocateAllowed>, kNotAllowed, 0, nullptr,
     nullptr, &PhysicalDevice::stopLocate},
    {TOKEN_COPYBACK, "Stop Drive Copyback", askDrive<&PhysicalDevice::isStopCopybackAllowed>, kNotAllowed, 0,
     nullptr, nullptr, &PhysicalDevice::stopCopyback},
    {TOKEN_ERASE, "Stop Drive Erase", askStopErase, kNotAllowed, kPdOpErase, "Drive erase is not in progress.",
     "Stop Drive erase is not allowed.", &PhysicalDevice::stopErase},
};

const DrvOpFamily::Verb kStop = {nullptr, kStops, sizeof kStops / sizeof kStops[0]};

} // namespace

class StopDrvOps : public DrvOpFamily {
public:
    explicit StopDrvOps(unsigned short variant) : DrvOpFamily(variant, kStop) {}
};

OBJECT_SYNTAX_CREATOR(StopDrvOps)
