// -SetKeyID -KeyID id and -GetKeyID [-PhysDrv[...]]: the key id of the controller or of listed drives.
#include "CpMgmt/CmdPro/security/AdpPdKeyIDSetGetCp.h"

#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/security/AdPdKeyIDGetSetParser.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Prints the ids in list order and stops at the first drive that fails, so ids already printed
// stay on the screen and later drives are not read. Null entries are skipped, and an empty list
// prints nothing and returns 0.
int showDriveKeyIds(CpController* unit, RaidManager* manager, ArrayList<EnclSlotId*>* drives, int number) {
    for (u32 i = 0; i < drives->size(); ++i) {
        EnclSlotId* item = drives->get(i);
        if (item == nullptr) {
            continue;
        }
        // A local copy, because resolveEnclosureId gets its address and can rewrite it. The lookup
        // and the messages below use the id as it stands after that call.
        u16 enclId = item->getEnclId();
        const int slot = item->getSlot();
        // This status goes back unchanged and without a message from here; the two failures below
        // print their own and become -1.
        int status = CommandProcessor::resolveEnclosureId(unit, &enclId);
        if (status != 0) {
            return status;
        }
        EnclSlotId position(enclId, item->getSlot());
        PhysicalDevice* pd = manager->getPdBySlot(&position);
        if (pd == nullptr) {
            printMessage(MSG_PD_NOT_FOUND, number, u16ToText(enclId), slot);
            return -1;
        }
        std::string keyId;
        if (pd->getKeyId(&keyId) != 0) {
            printMessage(MSG_DRIVE_KEY_ID_FAILED, u16ToText(enclId), slot);
            return -1;
        }
        printMessage(MSG_DRIVE_KEY_ID, u16ToText(enclId), slot, keyId.c_str());
    }
    return 0;
}

} // namespace

// Any command other than the set word is handled as a get. The set path returns before the drive
// list is looked at, so it acts on the controller alone.
int AdpPdKeyIDSetGetCp::process(CpController* unit, ParsedObject* parsed) {
    AdPdKeyIDGetSetParsedObject* po =
        parsedAs<AdPdKeyIDGetSetParsedObject>(parsed, unit, "AdPdKeyIDGetSetParsedObject *");
    if (!po) {
        return -1;
    }
    RaidManager* manager = nullptr;
    Adapter* adapter = requireRefreshedAdapter(unit, &manager);
    if (!adapter) {
        return -1;
    }
    const int number = po->getAdapter();
    if (!securityEnabled(adapter, number)) {
        return -1;
    }
    if (po->getCommandId() == TOKEN_SET_KEYID) {
        const std::string keyId = po->getKeyId();
        // An id of exactly kMaxKeyIdLength characters passes; one more is refused before anything
        // is sent to the controller.
        if (keyId.size() > kMaxKeyIdLength) {
            printMessage(MSG_KEY_ID_TOO_LONG);
            return -1;
        }
        if (adapter->setKeyID(keyId) != 0) {
            printMessage(MSG_KEY_ID_NOT_SET, number);
            return -1;
        }
        printMessage(MSG_KEY_ID_SET, number);
        return 0;
    }
    // A null list asks for the controller's own id. A list that is present but empty still goes to
    // the drives and prints no controller id.
    if (po->getPdList() != nullptr) {
        return showDriveKeyIds(unit, manager, po->getPdList(), number);
    }
    std::string keyId;
    if (adapter->getKeyID(&keyId) != 0) {
        printMessage(MSG_CTRL_KEY_ID_FAILED, number);
        return -1;
    }
    printMessage(MSG_CTRL_KEY_ID, number, keyId.c_str());
    return 0;
}

LEGACY_CP_REGISTRATION(AdpPdKeyIDSetGetCp, TOKEN_GET_KEYID, TOKEN_SET_KEYID);
