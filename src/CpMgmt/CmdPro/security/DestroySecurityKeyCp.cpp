// -DestroySecurityKey (-DeleteSecurityKey in OEM mode 2) -Force: removes the controller's security key.
#include "CpMgmt/CmdPro/security/DestroySecurityKeyCp.h"

#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/security/DestroyLockKeyParser.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"

namespace {

// OEM mode 2 spells the command -DeleteSecurityKey, the other modes -DestroySecurityKey.
const u32 kOemModeDeleteWord = 2;

} // namespace

// The refusals come in a fixed order, with -Force last: a user without it first learns of a wrong
// word, disabled security or a missing key.
int DestroySecurityKeyCp::process(CpController* unit, ParsedObject* parsed) {
    DestroyLockKeyParsedObject* po =
        parsedAs<DestroyLockKeyParsedObject>(parsed, unit, "DestroyLockKeyParsedObject *");
    if (!po) {
        return -1;
    }
    Adapter* adapter = requireRefreshedAdapter(unit);
    if (!adapter) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    u32 oemMode = 0;
    adapter->getOemMode(&oemMode);
    // Refuses when the word typed and the OEM mode disagree. With deleteWord 1 and mode 0 the test
    // is true != false, so the input is invalid; with deleteWord 1 and mode 2 both sides are true
    // and the command goes on.
    if ((po->deleteWord == 1) != (oemMode == kOemModeDeleteWord)) {
        printMessage(MSG_TEXT, "Invalid input\n");
        return -1;
    }
    if (!securityEnabled(adapter, number)) {
        return -1;
    }
    const u8 assigned = lockKeyAssigned(adapter);
    // Only 0 stops here; any other value goes on to the -Force test.
    if (assigned == 0) {
        printMessage(MSG_NO_KEY_TO_DESTROY);
        return -1;
    }
    if (po->force != 1) {
        printMessage(MSG_FORCE_TO_LOSE_DATA);
        return -1;
    }
    const int status = adapter->destroyLockKey();
    if (status == 0) {
        printMessage(MSG_KEY_DESTROYED, number);
    } else if (status == kFwStatusSecureVds) {
        printMessage(MSG_SECURE_VDS_KEEP_KEY);
    } else {
        printMessage(MSG_KEY_NOT_DESTROYED, number);
    }
    return status;
}

LEGACY_CP_REGISTRATION(DestroySecurityKeyCp, TOKEN_DESTROYSECURITYKEY);
