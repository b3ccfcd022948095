// The security key id, read afresh on every call, and the escrow key.
#include "fwdata/AdapterDataZed.h"

#include <cstring>

namespace {

// The key-id commands address the controller itself (device id 0xFFFF in mailbox bytes 0 and 1).
const u32 kKeyIdMailbox = 0xFFFF;
const u32 kKeyIdRecordSize = 256;
// The key text record holds the text and its terminating NUL.
const size_t kKeyTextMax = kLenKeyText - 1;

} // namespace

int AdapterDataZed::getKeyID(std::string* out) {
    if (out == nullptr) {
        return -1;
    }
    char record[kKeyIdRecordSize];
    std::memset(record, 0, sizeof record);
    int status = sendDcmd(kOpKeyIdRead, record, sizeof record, kKeyIdMailbox);
    if (status == 0) {
        out->assign(record, strnlen(record, sizeof record));
    }
    return status;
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
