// The security key id, read afresh on every call, and the escrow key.
#include "fwdata/AdapterDataZed.h"

#include <cstring>

#include "ctrl/wire/FwOpcodes.h"
#include "fwdata/FwRead.h"

namespace {

// The key text record holds the text and its terminating NUL.
const size_t kKeyTextMax = kLenKeyText - 1;

} // namespace

int AdapterDataZed::getKeyID(std::string* out) {
    return readKeyIdText(getController(), kKeyIdOfController, out);
}

int AdapterDataZed::setEscrowKey(const std::string& key) {
    if (key.size() > kKeyTextMax) {
        return -1; // would lose its end or its terminator: not sent
    }
    char record[kLenKeyText];
    std::memset(record, 0, sizeof record);
    std::memcpy(record, key.data(), key.size());
    return sendDcmd(kOpEscrowKeySet, record, sizeof record);
}
