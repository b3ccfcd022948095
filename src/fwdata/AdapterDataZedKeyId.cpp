// The security key id, read afresh on every call.
#include "fwdata/AdapterDataZed.h"

#include <cstring>

namespace {

// The key-id commands address the controller itself (device id 0xFFFF in mailbox bytes 0 and 1).
const u32 kKeyIdMailbox = 0xFFFF;
const u32 kKeyIdRecordSize = 256;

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
