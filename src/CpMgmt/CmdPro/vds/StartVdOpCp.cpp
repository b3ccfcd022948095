// /cx/vX[,Y|-Z]|vall start init [full]|cc [force]|migrate type=raidN [option=add|remove drives=...] [force]:
// starts an initialisation, a consistency check or the migration of one drive.
#include "CpMgmt/CmdPro/vds/VdOpFrame.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "wire/blocks/LdReconstruction.h"
#include "core/EnclSlotId.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

const u32 kVdPdListRoom = 32;

const VdOpFrame::Question kInitAllowed = {&VirtualDisk::isStartInitAllowed, "Failed to start INIT",
                                          "Start FGI not possible", false};

const VdOpFrame::Operation kStarts[] = {
    {TOKEN_INIT, TOKEN_FULL, "INIT", "INIT",
     {kInitAllowed, {&VirtualDisk::isFullInitAllowed, "Failed to start Full INIT", "Start FGI not possible", false}},
     &VirtualDisk::startFullInit, "Failed to start Init"},
    {TOKEN_INIT, 0, "INIT", "INIT", {kInitAllowed, {}}, &VirtualDisk::startInit, "Failed to start Init"},
    // "force" starts a check on a drive that is not consistent, never one the controller refuses.
    {TOKEN_CC, 0, "CC", "CC",
     {{&VirtualDisk::isStartCcAllowed, "Failed to start CC", "Start CC not possible", false},
      {&VirtualDisk::isConsistent, "Failed to start CC", "VD not Initialized", true}},
     &VirtualDisk::startCc, "Failed to start CC"},
};

const VdOpFrame::FrameTexts kTexts = {"Start", "Start Vd Operation failed", "Start Vd Operation failed", false,
                                      true};

u16 firstBlockSize(RaidManager* manager, VirtualDisk* vd) {
    ArrayList<PhysicalDevice*> members(kVdPdListRoom);
    u16 size = 0;
    if (manager->getVdPds(&members, u8(vdTargetId(vd))) == 0 && members.size() > 0 && members.get(0)) {
        members.get(0)->getSectorSize(&size);
    }
    return size;
}

} // namespace

class StartVdOpCp : public VdOpFrame {
public:
    explicit StartVdOpCp(unsigned short variant) : VdOpFrame(variant, kTexts, kStarts, 3) {}

protected:
    bool runSpecial(CpController* unit, VirtualDisk* vd, u8 number, ObjectListView& objects, bool* stopped,
                    int* result) override;

private:
    // 0 when no listed drive needed spinning up or all came up; else the status, or -1.
    int spinUpDrives(CpController* unit, ArrayList<ArrayList<PhysicalDevice*>*>* spans);
    int migrate(CpController* unit, VirtualDisk* vd, u8 number, ObjectListView& objects, bool* stopped);
};

int StartVdOpCp::spinUpDrives(CpController* unit, ArrayList<ArrayList<PhysicalDevice*>*>* spans) {
    RaidManager* own = unitRaidManager(unit);
    if (own == nullptr) {
        return -1;
    }
    u32 reported = 0;
    u32 needed = 0;
    const int status = own->spinUpPds(spans, &reported, &needed);
    if (status != 0) {
        return status;
    }
    return needed != 0 && reported != needed ? -1 : 0;
}

bool StartVdOpCp::runSpecial(CpController* unit, VirtualDisk* vd, u8 number, ObjectListView& objects,
                             bool* stopped, int* result) {
    // The table's keywords come first.
    if (objects.countObjects(TOKEN_INIT) != 0 || objects.countObjects(TOKEN_CC) != 0 ||
        objects.countObjects(TOKEN_MIGRATE) == 0) {
        return false;
    }
    *result = migrate(unit, vd, number, objects, stopped);
    return true;
}

int StartVdOpCp::migrate(CpController* unit, VirtualDisk* vd, u8 number, ObjectListView& objects, bool* stopped) {
    const char* word = "MIGRATE";
    summaryWord = word;
    *stopped = true;
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    if (objects.countObjects(TOKEN_OBJ_VD) > 1 || isAllObjects(first)) {
        return stop(-1, "Multiple VD's specified");
    }
    const bool adding = objects.countObjects(TOKEN_ADD) != 0;
    const bool removing = !adding && objects.countObjects(TOKEN_REMOVE) != 0;
    ArrayList<PhysicalDevice*> changes(4);
    bool missing = false;
    const u32 listed = adding || removing ? u32(getObjectNumber(objects.getObject(TOKEN_DG, 0))) : 0;
    u16 reference = objects.countObjects(TOKEN_DG) != 0 ? firstBlockSize(manager, vd) : 0;
    for (u32 i = 0; i < listed; ++i) {
        // Each entry names its own enclosure.
        u8 slot = 0;
        u16 enclosure = 0;
        PhysicalDevice* pd = nullptr;
        if (driveAddressOf(objects.getObject(TOKEN_OBJ_PD, i), objects.getObject(TOKEN_OBJ_ENCLOSURE, i),
                           &enclosure, &slot)) {
            EnclSlotId place(enclosure, slot);
            pd = manager->getPdBySlot(&place);
        }
        if (pd == nullptr) {
            addRow(number, "Recon", -1, "Failed to access Physical device.");
            missing = true;
            continue;
        }
        if (adding) {
            const u16 own = firstBlockSize(manager, vd);
            reference = own != 0 ? own : reference;
            u16 size = 0;
            pd->getSectorSize(&size);
            if (size != reference) {
                return stop(-1, "Migrate operation failed due to block size mismatch.");
            }
            u8 vdSecured = 0;
            u16 pdSecured = 0;
            vd->getLdParam10(&vdSecured);
            pd->isSecured(&pdSecured);
            if (vdSecured != 1 && pdSecured == 1 && objects.countObjects(TOKEN_FORCE) == 0) {
                return stop(-1, "At least one drive in DG selected is secured by FDE. Use force option to ignore.");
            }
        }
        changes.add(pd);
    }
    *stopped = false;
    // A migration without a drive it names would change the drive group in a way nobody asked for.
    if (missing) {
        return 0;
    }
    const u8 mode = adding ? kReconAddDrives : removing ? kReconRemoveDrives : kReconNoDrives;
    if (adding) {
        ArrayList<ArrayList<PhysicalDevice*>*> spans(1);
        spans.add(&changes);
        const int status = spinUpDrives(unit, &spans);
        if (status != 0) {
            *stopped = true;
            return stop(status, statusText(status, "Failed to Spin up drives."));
        }
    }
    const u8 level = getObjectNumberByte(objects.getObject(TOKEN_RAID_TYPE, 0));
    const int status = vd->startReconstruction(level, mode, &changes, 0);
    if (status != 0) {
        addRow(number, word, status, statusText(status, "Failed to start Reconstruction"));
        *stopped = true;
        return stop(status, std::string());
    }
    addRow(number, word, 0, std::string());
    return 0;
}

OBJECT_SYNTAX_CREATOR(StartVdOpCp)
