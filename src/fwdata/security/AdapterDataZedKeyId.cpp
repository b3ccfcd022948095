// The security key id, read afresh on every call, and the escrow key.
#include "fwdata/controller/AdapterDataZed.h"

#include "fwdata/FwRead.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/LockKeyBlocks.h"

int AdapterDataZed::getKeyID(std::string* out) {
    return readKeyIdText(getController(), kKeyIdOfController, out);
}

int AdapterDataZed::setKeyID(const std::string& keyId) {
    char record[kLenKeyId];
    if (!putKeyField(record, sizeof record, keyId)) {
        return -1; // would lose its end: not sent
    }
    return sendDcmd(kOpKeyIdWrite, record, sizeof record, kKeyIdOfController);
}

int AdapterDataZed::setEscrowKey(const std::string& key) {
    return sendKeyText(kOpEscrowKeySet, key, 0);
}
