// The controller event log, advanced event capture, the manufacturing text pages and the configuration's
// allowed-operations word.
#include <cstring>
#include <new>

#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/MfgRecordBlock.h"

namespace {

// A manufacturing text page holds its text from this offset.
const u32 kMfgTextOffset = 2;

} // namespace

int AdapterDataZed::getEventLogInfo(EventLogInfoBlock** out) {
    if (out == nullptr) {
        return -1;
    }
    // Read afresh on every call into the same buffer; a failed read drops it.
    int status;
    if (isLoaded(BLOCK_EventLogInfo)) {
        std::memset(cachedEventLogInfo(), 0, sizeof(EventLogInfoBlock));
        status = sendDcmd(kOpEventLogInfoRead, cachedEventLogInfo(), sizeof(EventLogInfoBlock));
        if (status != 0) {
            releaseBlock(BLOCK_EventLogInfo);
        }
    } else {
        status = loadEventLogInfo();
    }
    if (status == 0) {
        *out = cachedEventLogInfo();
    }
    return status;
}

int AdapterDataZed::getEventCount(u32* out, u32 firstSeq, u32 selector) {
    if (out == nullptr) {
        return -1;
    }
    return sendDcmd(kOpEventCountRead, out, sizeof *out, firstSeq, selector);
}

int AdapterDataZed::getEventList(u32 firstSeq, void* buffer, u32 length, u32 selector) {
    if (buffer == nullptr) {
        return -1;
    }
    return sendDcmd(kOpEventsRead, buffer, length == 0 ? u32(sizeof(EventLogInfoBlock)) : length, firstSeq,
                    selector);
}

int AdapterDataZed::clearEventLog() {
    return sendDcmd(kOpEventLogClear, nullptr, 0);
}

int AdapterDataZed::disableAec() {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecDisable);
}

int AdapterDataZed::stopAec() {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecStop);
}

int AdapterDataZed::startAec(u32 numEvents) {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecStart, numEvents);
}

int AdapterDataZed::setAecMode(u8 mode) {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecSetMode, mode);
}

// The firmware writes nothing back into the mailbox, so the mask the command kept is always the one sent.
int AdapterDataZed::setAecFilterMask(i32 mask, u8 group) {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecSetMask, group, static_cast<u32>(mask));
}

int AdapterDataZed::clearAecFilterMask(i32 mask, u8 group) {
    return sendDcmd(kOpAecControl, nullptr, 0, kAecClearMask, group, static_cast<u32>(mask));
}

int AdapterDataZed::getAecEvents(void* buffer, u8 segment, u32* size) {
    if (buffer == nullptr) {
        return -1;
    }
    int status = sendDcmd(kOpAecEventsRead, buffer, kAecSegmentBytes, segment);
    // The size is mailbox word 1 as sent: nothing comes back in it.
    if (status != kFwStatusInvalidArgs && size != nullptr) {
        *size = 0;
    }
    return status;
}

int AdapterDataZed::getAecSettings(AecSettingsBlock* out) {
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, sizeof *out);
    return sendDcmd(kOpAecSettingsRead, out, sizeof *out);
}

int AdapterDataZed::getMfgDataString(std::string** out, u8 page) {
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    MfgRecordBlock record;
    std::memset(&record, 0, sizeof record);
    int status = sendDcmd(kOpMfgRecordRead, &record, sizeof record, page);
    if (status != 0) {
        return status;
    }
    const char* at = reinterpret_cast<const char*>(&record) + kMfgTextOffset;
    *out = new (std::nothrow) std::string(at, strnlen(at, sizeof record - kMfgTextOffset));
    return *out == nullptr ? -1 : 0;
}

int AdapterDataZed::readCfgAllowedOpBit(unsigned bit, u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 reported = 0;
    int status = isAllowedOpsSupported(&reported);
    if (status != 0) {
        return status;
    }
    if (!reported) {
        *out = 1;
        return 0;
    }
    cfgAllowedOps = 0;
    status = sendDcmd(kOpConfigAllowedOpsRead, &cfgAllowedOps, sizeof cfgAllowedOps);
    if (status != 0) {
        return status;
    }
    *out = u8(cfgAllowedOps >> bit & 1);
    return 0;
}

int AdapterDataZed::getCfgAllowedOpBit0(u8* out) {
    return readCfgAllowedOpBit(0, out);
}

int AdapterDataZed::getCfgAllowedOpBit1(u8* out) {
    return readCfgAllowedOpBit(1, out);
}
