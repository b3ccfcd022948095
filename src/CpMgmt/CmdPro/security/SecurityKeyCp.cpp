// /cx set securitykey ... and its relatives: the controller's security key, one method row.
#include "CpMgmt/CmdPro/security/SecurityKeyCp.h"

#include <string>

#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "wire/blocks/LockKeyBlocks.h"

namespace {

const char kSection[] = "Controller Properties";
const u32 kOemModePassphraseKey = 2;
const u8 kKeyMgmtModeEmptyKey = 4;

// The key options of the command, a later entry winning; as typed, never shown.
struct KeyOptions {
    std::string securityKey;
    std::string passphrase;
    std::string keyId;
    std::string oldSecurityKey;

    explicit KeyOptions(CmdObject* command) {
        ObjectListView objects(command->getObjectList());
        for (u32 i = 0; i < objects.getCount(); ++i) {
            KeyValue* entry = objects.getAt(i);
            std::string* text = entry ? textOf(entry->getKey()) : nullptr;
            if (text != nullptr) {
                *text = entry->getValue();
            }
        }
    }
    std::string* textOf(u16 token) {
        switch (token) {
        case TOKEN_SECURITYKEY:
            return &securityKey;
        case TOKEN_PASSPHRASE:
            return &passphrase;
        case TOKEN_KEYID:
            return &keyId;
        case TOKEN_OLDSECURITYKEY:
            return &oldSecurityKey;
        default:
            return nullptr;
        }
    }
    // Whether the texts may go to the firmware; a key text that breaks the rule says why.
    bool valid(u32 oemMode) const {
        if (keyId.size() > kMaxKeyIdLength || oldSecurityKey.size() > kMaxOldKeyLength) {
            return false;
        }
        if (!checkKeyText(securityKey, "Security Key")) {
            return false;
        }
        return oemMode == kOemModePassphraseKey || passphrase.empty() || checkKeyText(passphrase, "Passphrase");
    }
};

// The run's one row: its status, method and text, whether it fails the command and whether it ends
// the run early.
struct Outcome {
    int status;
    const char* method;
    const char* text;
    bool failed;
    bool early;
};

Outcome firmwareOutcome(int status, const char* method, const char* failureText) {
    return {status, method, status == 0 ? "Success" : failureText, status != 0, false};
}

Outcome setKey(Adapter* adapter, KeyOptions& options, u32 oemMode) {
    u8 supported = 0;
    const int query = adapter->isSecuritySupported(&supported);
    if (query != 0 || supported == 0) {
        return {query, "Set Security", "Security Not Enabled", true, true};
    }
    if (options.oldSecurityKey.empty() && lockKeyAssigned(adapter) == 1 && options.keyId.empty()) {
        return {0, "Set Security", "FW Already Has Key", true, true};
    }
    if (oemMode == kOemModePassphraseKey) {
        options.securityKey = options.passphrase;
    }
    if (options.securityKey.empty() && !options.keyId.empty()) {
        if (options.keyId.size() > kMaxKeyIdLength) {
            return {0, "set Keyid", "KeyId Wrong Length", true, true};
        }
        return firmwareOutcome(adapter->setKeyID(options.keyId), "set Keyid", "setKeyID Failed");
    }
    if (!options.valid(oemMode)) {
        return {-1, "Set Security", "Invalid Key", true, true};
    }
    if (!options.oldSecurityKey.empty()) {
        int status = adapter->createLockKey(options.securityKey, options.passphrase, options.keyId,
                                            kLockKeyCreateChange);
        if (status == 0) {
            u8 mode = 0;
            adapter->getKeyMgmtMode(&mode);
            status = mode == kKeyMgmtModeEmptyKey ? adapter->applyEmptyLockKey()
                                                  : adapter->applyLockKey(options.oldSecurityKey);
        }
        return firmwareOutcome(status, "update Key", "rekeyLock failed");
    }
    return firmwareOutcome(adapter->createLockKey(options.securityKey, options.passphrase, options.keyId,
                                                  kLockKeyCreateFirst),
                           "set Key", "createLockKey failed");
}

Outcome deleteKey(Adapter* adapter) {
    u8 supported = 0;
    adapter->isSecuritySupported(&supported);
    if (supported == 0) {
        return {0, "delete Key", "Security Not Enabled", true, true};
    }
    if (lockKeyAssigned(adapter) == 0) {
        return {0, "delete Key", "There is no Security key", true, false};
    }
    return firmwareOutcome(adapter->destroyLockKey(), "delete Key", "destroyLockKey failed");
}

} // namespace

SecurityKeyCp::SecurityKeyCp(unsigned short variant) : ObCliRootCp(variant) {}

int SecurityKeyCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    // The configuration is read again before the adapter is taken.
    const RunOpening opening = {kAdapterRunOpening.noManagerText, kAdapterRunOpening.noAdapterText, true, false};
    RunStart start;
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    u32 oemMode = 0;
    if (start.adapter->getOemMode(&oemMode) != 0) {
        oemMode = 0;
    }
    KeyOptions options(command);
    Outcome outcome = {-1, "", "", true, true};
    switch (command->getCommandId()) {
    case TOKEN_SET:
        outcome = setKey(start.adapter, options, oemMode);
        break;
    case TOKEN_DELETE:
        outcome = deleteKey(start.adapter);
        break;
    case TOKEN_COMPARE:
        outcome = firmwareOutcome(start.adapter->verifyLockKey(options.securityKey, 0), "compare Key",
                                  "verifyLockKey failed");
        break;
    default:
        break;
    }
    json::Array failures, successes;
    json::Object row;
    fillMethodRow(start.controller, u32(outcome.status), outcome.method, outcome.text, row);
    (outcome.failed ? failures : successes).Insert(row);
    const int envelope = endWithRows(failures, successes, kSection);
    // A delete without drive security fails the command itself.
    return outcome.early && command->getCommandId() == TOKEN_DELETE ? -1 : envelope;
}

OBJECT_SYNTAX_CREATOR(SecurityKeyCp)
