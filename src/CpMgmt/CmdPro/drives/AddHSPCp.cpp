// /cx[/ex]/sx add hotsparedrive [DGs=<N|0,1,2...>] [enclaffinity] [nonrevertible]: makes each addressed
// drive a global hot spare, or one dedicated to the arrays of the listed drive groups.
#include <memory>

#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

class AddHSPCp : public ObCliRootCp {
public:
    explicit AddHSPCp(unsigned short variant) : ObCliRootCp(variant) { operationName = "Add Hot Spare"; }

    int process(CpController* unit, ParsedObject* parsed) override;

private:
    // The arrays of the listed drive groups; null with the envelope's text recorded when there are no
    // groups or a number names none.
    ArrayList<Array*>* getDedicatedArrays(ObjectListView& objects);
};

ArrayList<Array*>* AddHSPCp::getDedicatedArrays(ObjectListView& objects) {
    List<DiskGroup*>* groups = nullptr;
    if (raidManager->getDiskGroupList(&groups) != 0 || !groups || groups->size() == 0) {
        setStatus(u32(-1), "No Drive Group found.");
        return nullptr;
    }
    std::unique_ptr<ArrayList<Array*>> dedicated(new ArrayList<Array*>(4));
    // The numbers are drive group positions, whole: one too large names nothing. A group named twice
    // has its arrays listed twice.
    for (u32 i = 0; i < objects.countObjects(TOKEN_ARRAYS); ++i) {
        KeyValue* entry = objects.getObject(TOKEN_ARRAYS, i);
        const i64 number = entry ? entry->getInt64Value() : 0;
        DiskGroup* group = number >= 0 && number < i64(groups->size()) ? groups->get(u32(number)) : nullptr;
        if (!group) {
            setStatus(u32(-1), printed("Drive Group %lld not found.", (long long)number));
            return nullptr;
        }
        ArrayList<Array*>* arrays = nullptr;
        for (u32 a = 0; group->getArrayList(&arrays) == 0 && arrays && a < arrays->size(); ++a) {
            dedicated->add(arrays->get(a));
        }
    }
    return dedicated.release();
}

int AddHSPCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (openRun(unit, command, kDriveRunOpening, nullptr) != 0) {
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    std::unique_ptr<ArrayList<Array*>> dedicated;
    // "DGs=" lists drive groups; without it the spare is global.
    if (objects.countObjects(TOKEN_DG) != 0 || objects.countObjects(TOKEN_ARRAYS) != 0) {
        dedicated.reset(getDedicatedArrays(objects));
        if (!dedicated) {
            return -1;
        }
    }
    const u8 revertible = objects.countObjects(TOKEN_NONREVERTIBLE) == 0 ? 1 : 0;
    const u8 affinity = objects.countObjects(TOKEN_ENCL_AFFINITY) != 0 ? 1 : 0;
    return runOnDrives(unit, command, [&](PhysicalDevice* drive) {
        if (!driveAllows(drive, &PhysicalDevice::isMakeHotSpareAllowed)) {
            return DriveOutcome::notAllowed();
        }
        if (!driveAllows(drive, &PhysicalDevice::isUnconfiguredGood)) {
            return DriveOutcome::refused("Drive is not configurable.");
        }
        return DriveOutcome::done(drive->makeHotSpare(dedicated.get(), revertible, affinity));
    });
}

OBJECT_SYNTAX_CREATOR(AddHSPCp)
