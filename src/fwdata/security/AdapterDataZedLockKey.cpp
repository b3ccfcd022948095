// The controller's security key: create, change, verify and destroy. Every text goes into its record
// field whole or the command is not sent.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

#include "fwdata/FwRead.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/LockKeyBlocks.h"

namespace {

// The key text record keeps room for the text's terminator.
const size_t kKeyTextMax = kLenKeyText - 1;

} // namespace

int AdapterDataZed::sendKeyText(u32 opcode, const std::string& key, u8 flags) {
    char record[kLenKeyText];
    std::memset(record, 0, sizeof record);
    if (!putKeyField(record, kKeyTextMax, key)) {
        return -1;
    }
    return sendDcmd(opcode, record, sizeof record, flags);
}

int AdapterDataZed::createLockKey(const std::string& key, const std::string& passphrase, const std::string& keyId,
                                  u8 flags) {
    LockKeyCreateBlock record;
    if (!putKeyField(record.key, sizeof record.key, key) ||
        !putKeyField(record.passphrase, sizeof record.passphrase, passphrase) ||
        !putKeyField(record.keyId, sizeof record.keyId, keyId)) {
        return -1;
    }
    return sendDcmd(kOpLockKeyCreate, &record, sizeof record, flags);
}

int AdapterDataZed::createLockKeyFlags(u8 flags) {
    LockKeyCreateBlock record;
    std::memset(&record, 0, sizeof record);
    return sendDcmd(kOpLockKeyCreate, &record, sizeof record, flags);
}

int AdapterDataZed::applyLockKey(const std::string& key) {
    return sendKeyText(kOpLockKeyChange, key, 0);
}

int AdapterDataZed::applyEmptyLockKey() {
    return sendKeyText(kOpLockKeyChange, std::string(), 0);
}

int AdapterDataZed::verifyLockKey(const std::string& key, u8 flags) {
    return sendKeyText(kOpLockKeyVerify, key, flags);
}

int AdapterDataZed::destroyLockKey() {
    return sendDcmd(kOpLockKeyDestroy, nullptr, 0);
}

int AdapterDataZed::getLockKeyText(std::string* out) {
    if (out == nullptr) {
        return -1;
    }
    char record[kLenLockKeyInfo];
    int status = dcmdRead(getController(), kOpLockKeyInfoRead, 0, record, sizeof record);
    if (status == 0) {
        *out = keyFieldText(record, sizeof record);
    }
    return status;
}

int AdapterDataZed::getKeyMgmtAgentState(u8* out) {
    return getBlockField(BLOCK_BiosData, &BiosDataBlock::keyMgmtAgentFlags, out);
}
