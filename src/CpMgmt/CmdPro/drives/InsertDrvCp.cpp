// /cx[/ex]/sx insert dg=A array=B row=C: puts the addressed drive into the missing row C of array B of
// drive group A (positions counted from 0).
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

const char kDriveCount[] = "Invalid Drive Count";
const i64 kLastRow = 0xFF;

// The number of the command's first pair of that token, whole: a value too large for its field names
// nothing rather than a smaller number.
i64 numberOf(ObjectListView& objects, u16 token) {
    KeyValue* entry = objects.getObject(token, 0);
    return entry ? entry->getInt64Value() : 0;
}

bool below(i64 value, u32 count) {
    return value >= 0 && value < i64(count);
}

} // namespace

class InsertDrvCp : public ObCliRootCp {
public:
    explicit InsertDrvCp(unsigned short variant) : ObCliRootCp(variant) { operationName = "Insert Drive"; }

    int process(CpController* unit, ParsedObject* parsed) override;

private:
    // The reference of the array at that place, or -1 (the envelope's text recorded).
    int findArrayRef(i64 group, i64 array, u16* ref);
};

int InsertDrvCp::findArrayRef(i64 group, i64 array, u16* ref) {
    List<DiskGroup*>* groups = nullptr;
    if (raidManager->getDiskGroupList(&groups) != 0 || !groups || !below(group, groups->size()) ||
        !groups->get(u32(group))) {
        setStatus(u32(-1), "Invalid DG number.\n");
        return -1;
    }
    ArrayList<Array*>* arrays = nullptr;
    if (groups->get(u32(group))->getArrayList(&arrays) != 0 || !arrays || !below(array, arrays->size()) ||
        !arrays->get(u32(array)) || arrays->get(u32(array))->getArrayRef(ref) != 0) {
        setStatus(u32(-1), "Invalid Array number.\n");
        return -1;
    }
    return 0;
}

int InsertDrvCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    if (openRun(unit, command, kDriveRunOpening, nullptr) != 0) {
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    // One slot entry, "all" included; "all" resolving to several drives is refused below.
    if (objects.countObjects(TOKEN_OBJ_SLOT) > 1) {
        setStatus(u32(-1), kDriveCount);
        return -1;
    }
    const i64 group = numberOf(objects, TOKEN_DG);
    const i64 array = numberOf(objects, TOKEN_ARRAY);
    const i64 row = numberOf(objects, TOKEN_ROWNUM);
    u16 ref = 0;
    if (findArrayRef(group, array, &ref) != 0) {
        return -1;
    }
    if (row < 0 || row > kLastRow || raidManager->isArrayRowEmpty(ref, u8(row)) != 1) {
        setStatus(u32(-1), printed("There is no drive missing in DG %lld Array %lld Row %lld \n", (long long)group,
                                   (long long)array, (long long)row));
        return -1;
    }
    DriveListCheck oneDrive = [&](List<PhysicalDevice*>& drives) {
        // Rows of unmatched addresses end the command with them; no drive is touched.
        if (!detailedStatus->Empty()) {
            setStatus(u32(-1), std::string());
            return -1;
        }
        if (drives.size() > 1) {
            setStatus(u32(-1), kDriveCount);
            return -1;
        }
        return 0;
    };
    return runOnDrives(
        unit, command,
        [&](PhysicalDevice* drive) {
            if (!driveAllows(drive, &PhysicalDevice::isReplaceMissingAllowed)) {
                return DriveOutcome::notAllowed();
            }
            return DriveOutcome::done(drive->replaceMissing(ref, u8(row)));
        },
        oneDrive);
}

OBJECT_SYNTAX_CREATOR(InsertDrvCp)
