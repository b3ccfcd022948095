// -CreateSecurityKey, -ChangeSecurityKey and -VerifySecurityKey: the controller's security key.
#include "CpMgmt/CmdPro/security/CreateSecurityKeyCp.h"

#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/security/LockKeyParsedObject.h"
#include "raid/Adapter.h"
#include "wire/blocks/LockKeyBlocks.h"

namespace {

// OEM mode 2: the passphrase is the key, and a security key is refused.
const u32 kOemModePassphraseKey = 2;
// Key-management mode 4: a change is confirmed with an empty key.
const u8 kKeyMgmtModeEmptyKey = 4;
// Key management agent bits of the BIOS data: the client and the boot agent.
const u8 kKeyAgentClient = 1u << 0;
// Bit 4 is 0x10, so together with the client bit the mask in useKeyServer is 0x11. An agent state
// of 0x10 passes there, while 0x02 counts as no agent.
const u8 kKeyAgentBoot = 1u << 4;

int refuseInput() {
    printMessage(MSG_TEXT, "Invalid input\n");
    return -1;
}

// The option combinations the OEM mode allows.
bool optionsFit(const LockKeyParsedObject& po, u32 oemMode) {
    const bool oem2 = oemMode == kOemModePassphraseKey;
    const bool hasKey = !po.getSecurityKey().empty();
    const bool hasPassphrase = !po.getPassphrase().empty();
    if (hasKey && oem2) {
        return false;
    }
    // A passphrase only accompanies a security key when creating outside OEM mode 2. In that mode
    // it is itself the key, so it may stand alone.
    if (po.getCommandId() == TOKEN_CREATESECURITYKEY && hasPassphrase && !hasKey && !oem2) {
        return false;
    }
    if (po.getCommandId() == TOKEN_CHANGESECURITYKEY) {
        if (po.oldIsPassphrase == 1 && !oem2) {
            return false;
        }
        // In OEM mode 2 a change needs some source for the new key: a passphrase, or the key
        // server. An old key marked as a passphrase skips this test.
        if (po.oldIsPassphrase != 1 && oem2 && !hasPassphrase && po.useEkms != 1) {
            return false;
        }
        // A longer old key cannot reach the firmware: refused before the new key is sent.
        if (po.getOldSecurityKey().size() > kMaxOldKeyLength) {
            return false;
        }
    }
    return true;
}

} // namespace

// The checks run from cheap to costly in consequence: option combination, security support,
// presence of a key, and only then a call that acts on the key. The helpers rely on adapter and
// keyText, which are set here first; passphrase and keyId are filled by checkAndStoreTexts.
int CreateSecurityKeyCp::process(CpController* unit, ParsedObject* parsed) {
    LockKeyParsedObject* po = parsedAs<LockKeyParsedObject>(parsed, unit, "LockKeyParsedObject *");
    if (!po) {
        return -1;
    }
    adapter = requireRefreshedAdapter(unit);
    if (!adapter) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    const u16 command = po->getCommandId();
    u32 oemMode = 0;
    adapter->getOemMode(&oemMode);
    if (!optionsFit(*po, oemMode)) {
        return refuseInput();
    }
    if (!securityEnabled(adapter, number)) {
        return -1;
    }
    const u8 assigned = lockKeyAssigned(adapter);
    // Create needs a controller without a key, change and verify need one with a key. Both tests
    // compare with 1, so any other value counts as no key.
    if (command == TOKEN_CREATESECURITYKEY && assigned == 1) {
        printMessage(MSG_SECURITY_KEY_HELD);
        return -1;
    }
    if (command != TOKEN_CREATESECURITYKEY && assigned != 1) {
        printMessage(MSG_NO_SECURITY_KEY);
        return -1;
    }
    keyText = oemMode == kOemModePassphraseKey ? po->getPassphrase() : po->getSecurityKey();
    // The key server path leaves before checkAndStoreTexts, so neither the typed key nor the key
    // id is checked or sent. Verify ignores the key server option and tests the typed text.
    if (command != TOKEN_VERIFYSECURITYKEY && po->useEkms) {
        return useKeyServer(po, number);
    }
    // Verify skips the text rules and sends keyText as typed, so a key that breaks them gets the
    // firmware's answer instead of a refusal here.
    if (command == TOKEN_VERIFYSECURITYKEY) {
        const int status = adapter->verifyLockKey(keyText, 0);
        printMessage(status != 0 ? MSG_KEY_NOT_VERIFIED : MSG_KEY_VERIFIED, number);
        return status;
    }
    if (checkAndStoreTexts(po, oemMode) != 0) {
        return -1;
    }
    const int status = command == TOKEN_CREATESECURITYKEY
                           ? adapter->createLockKey(keyText, passphrase, keyId, kLockKeyCreateFirst)
                           : changeKey(po);
    printMessage(status != 0 ? MSG_KEY_OPERATION_FAILED : MSG_KEY_OPERATION_DONE, number);
    return status;
}

// Must succeed before createLockKey is called, since that call sends the members stored here.
// keyText is already set by process and is only checked.
int CreateSecurityKeyCp::checkAndStoreTexts(LockKeyParsedObject* po, u32 oemMode) {
    keyId = po->getKeyId();
    if (keyId.size() > kMaxKeyIdLength) {
        printMessage(MSG_KEY_ID_TOO_LONG);
        return -1;
    }
    if (!checkKeyText(keyText, "Security Key")) {
        return -1;
    }
    // In OEM mode 2 keyText is the passphrase and has just been checked, so it is not stored a
    // second time as a separate passphrase.
    if (oemMode == kOemModePassphraseKey) {
        return 0;
    }
    passphrase = po->getPassphrase();
    // The passphrase is optional: an empty one is accepted without the text rules.
    return passphrase.empty() || checkKeyText(passphrase, "Passphrase") ? 0 : -1;
}

// The mode starts at 0, so unless the firmware reports the empty-key mode, the old key is what
// gets applied.
int CreateSecurityKeyCp::confirmChange(const std::string& oldKey) {
    u8 mode = 0;
    adapter->getKeyMgmtMode(&mode);
    return mode == kKeyMgmtModeEmptyKey ? adapter->applyEmptyLockKey() : adapter->applyLockKey(oldKey);
}

// A change takes two steps: the new key is sent, then confirmed with the old one. If the first
// step fails, its status is returned and no confirmation is sent.
int CreateSecurityKeyCp::changeKey(LockKeyParsedObject* po) {
    const int status = adapter->createLockKey(keyText, passphrase, keyId, kLockKeyCreateChange);
    return status != 0 ? status : confirmChange(po->getOldSecurityKey());
}

int CreateSecurityKeyCp::useKeyServer(LockKeyParsedObject* po, int number) {
    u8 ekm = 0;
    adapter->isEkmSupported(&ekm);
    if (ekm == 0) {
        printMessage(MSG_EKMS_NOT_SUPPORTED);
        return -1;
    }
    u8 agents = 0;
    adapter->getKeyMgmtAgentState(&agents);
    // One of the two agents is enough; the command is refused only when both bits are clear.
    if ((agents & (kKeyAgentClient | kKeyAgentBoot)) == 0) {
        printMessage(MSG_NO_KEY_AGENT);
        return -1;
    }
    int status = 0;
    if (po->getCommandId() == TOKEN_CREATESECURITYKEY) {
        status = adapter->createLockKeyFlags(kLockKeyCreateExternal);
    } else {
        // Moving from a typed key to the server also has to be confirmed with the old key, as in
        // changeKey. A create has no earlier key to confirm.
        status = adapter->createLockKeyFlags(kLockKeyCreateToExternal);
        if (status == 0) {
            status = confirmChange(po->getOldSecurityKey());
        }
    }
    if (status != 0) {
        printMessage(MSG_KEY_OPERATION_FAILED, number);
        return status;
    }
    // The operation has succeeded by now, so the result is 0 either way; a needed reboot only
    // replaces the done message.
    u8 reboot = 0;
    adapter->isRebootRequiredForSecurity(&reboot);
    if (reboot) {
        printMessage(MSG_REBOOT_FOR_CHANGES);
    } else {
        printMessage(MSG_KEY_OPERATION_DONE, number);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(CreateSecurityKeyCp, TOKEN_CREATESECURITYKEY, TOKEN_CHANGESECURITYKEY,
                       TOKEN_VERIFYSECURITYKEY);
