// /cx[/ex]/sx delete hotsparedrive: each addressed hot spare becomes an unconfigured drive again.
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "raid/PhysicalDevice.h"

// Asks each addressed drive whether its spare role may be removed before removeHotSpare is sent; a
// no becomes the not-allowed outcome of that drive, otherwise the status of the call does. The
// base class's runOnDrives finds the drives and collects the outcomes.
class DeleteHSPCp : public ObCliRootCp {
public:
    explicit DeleteHSPCp(unsigned short variant) : ObCliRootCp(variant) { operationName = "Delete Hot Spare"; }

    int process(CpController* unit, ParsedObject* parsed) override {
        CmdObject* command = parsedAs<CmdObject>(parsed);
        return runOnDrives(unit, command, [](PhysicalDevice* drive) {
            if (!driveAllows(drive, &PhysicalDevice::isRemoveHotSpareAllowed)) {
                return DriveOutcome::notAllowed();
            }
            return DriveOutcome::done(drive->removeHotSpare());
        });
    }
};

OBJECT_SYNTAX_CREATOR(DeleteHSPCp)
