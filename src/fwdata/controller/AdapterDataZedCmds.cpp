// Single controller commands: the flash bad-block counters, the memory-scrub patterns, drive
// performance monitoring, the performance monitor, the factory defaults, the cache flush, the shut-down,
// the diagnostic and the terminal log.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>
#include <new>

#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlCmdBlocks.h"

namespace {

// Kinds of kOpDpmStatsClear: 0 monitoring off, 1 on, 2 clear the statistics the sub mask names.
const u8 kDpmClearStats = 2;

// Mailbox word 0 of kOpCacheFlush: the controller cache and the drive caches.
const u32 kFlushControllerAndDrives = 3;

} // namespace

int AdapterDataZed::getBadBlockCount(u32* counts, u8 flag) {
    if (counts == nullptr) {
        return -1;
    }
    BadBlockCountBlock record;
    std::memset(&record, 0, sizeof record);
    // Byte 0 = 1 only reads the counters; 0 erases the flash first.
    int status = sendDcmd(kOpBadBlockCountRead, &record, sizeof record, flag == 0 ? 1 : 0);
    if (status == 0) {
        counts[0] = record.badBlocks;
        counts[1] = record.secondCount;
    }
    return status;
}

int AdapterDataZed::getMemScrubPatterns(u8** out) {
    if (out == nullptr) {
        return -1;
    }
    // The first read: the head and room for one entry.
    u8 first[kLenMemScrubFirstRead];
    std::memset(first, 0, sizeof first);
    int status = sendDcmd(kOpMemScrubPatternsRead, first, sizeof first);
    if (status != 0) {
        return status;
    }
    MemScrubHead firstHead;
    std::memcpy(&firstHead, first, sizeof firstHead);
    const u32 count = firstHead.count;
    if (count > kMemScrubMaxPatterns) {
        return -1;
    }
    const u32 length = count == 0 ? u32(sizeof first) : memScrubListLength(count);
    u8* list = new (std::nothrow) u8[length];
    if (list == nullptr) {
        return -1;
    }
    std::memset(list, 0, length);
    if (count == 0) {
        std::memcpy(list, first, sizeof first);
        *out = list;
        return 0;
    }
    status = sendDcmd(kOpMemScrubPatternsRead, list, length);
    MemScrubHead head;
    std::memcpy(&head, list, sizeof head);
    if (status == 0 && head.count > count) {
        // The list grew between the reads: the caller would read past the block.
        status = -1;
    }
    if (status != 0) {
        delete[] list;
        return status;
    }
    *out = list;
    return 0;
}

int AdapterDataZed::setMemScrubPattern(i32 pattern, u8 selector) {
    const u32 mask = 1u << (static_cast<u32>(pattern) % 32u);
    return sendDcmd(kOpMemScrubPatternSet, nullptr, 0, selector, mask);
}

int AdapterDataZed::getDpmConfig(u8* enabled, u32* config) {
    if (enabled == nullptr) {
        return -1;
    }
    DpmConfigBlock block;
    int status = readFresh(kOpDpmConfigRead, &block);
    if (status == 0) {
        *enabled = block.enabled;
        if (config != nullptr) {
            // The block's four words as they came.
            std::memcpy(config, &block, sizeof block);
        }
    }
    return status;
}

int AdapterDataZed::clearDpmStats(u8 kind, u8 sub) {
    if (kind > kDpmClearStats) {
        return 0;
    }
    return sendDcmd(kOpDpmStatsClear, nullptr, 0, kind, kind == kDpmClearStats ? sub : 0);
}

// Mailbox word 0: the sampling interval; 0 stops the monitor.
int AdapterDataZed::setPerfMonitor(u16 interval) {
    return sendDcmd(kOpPeriodicCmdSet, nullptr, 0, interval);
}

int AdapterDataZed::readPerfMonitorResults(u8* block, u32 length) {
    if (block == nullptr || length == 0) {
        return -1;
    }
    std::memset(block, 0, length);
    return sendDcmd(kOpPeriodicDataRead, block, length);
}

int AdapterDataZed::setFactoryDefaults() {
    int status = sendDcmd(kOpFactoryDefaults, nullptr, 0);
    if (status == 0) {
        // The properties are the controller's defaults now; the cached copy would write the old ones back.
        releaseBlock(BLOCK_CtrlProps);
        propsDirty = 0;
    }
    return status;
}

int AdapterDataZed::flushCache() {
    return sendDcmd(kOpCacheFlush, nullptr, 0, kFlushControllerAndDrives);
}

int AdapterDataZed::shutdownAdapter(u8 mode) {
    return sendDcmd(kOpCtrlShutdown, nullptr, 0, mode);
}

// The command returns when the diagnostic has run for the seconds given.
int AdapterDataZed::startDiagnostic(u32 seconds) {
    return sendDcmd(kOpDiagnosticStart, nullptr, 0, seconds);
}

int AdapterDataZed::stopDiagnostic() {
    return sendDcmd(kOpDiagnosticStop, nullptr, 0);
}

// The flash download: open with the image's size, the image in chunks at their byte offsets, flash, and
// the close that ends a download left open.
int AdapterDataZed::openFlashDownload(u32 imageSize) {
    return sendDcmd(kOpFlashOpen, nullptr, 0, imageSize);
}

int AdapterDataZed::writeFlashChunk(u32 offset, const u8* data, u32 length) {
    if (data == nullptr || length == 0 || length > kLenFlashChunk) {
        return -1;
    }
    return sendDcmd(kOpFlashWrite, const_cast<u8*>(data), length, offset);
}

int AdapterDataZed::flashDownloadedImage() {
    return sendDcmd(kOpFlashImage, nullptr, 0);
}

int AdapterDataZed::closeFlashDownload() {
    return sendDcmd(kOpFlashClose, nullptr, 0);
}

int AdapterDataZed::readTermLogChunk(u32 offset, TermLogBlock* out) {
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, sizeof *out);
    return sendDcmd(kOpTermLogRead, out, sizeof *out, offset);
}

int AdapterDataZed::clearTermLog() {
    return sendDcmd(kOpTermLogClear, nullptr, 0);
}

int AdapterDataZed::getTermLogBbu(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 setting = 0;
    int status = sendDcmd(kOpTermLogStateRead, &setting, sizeof setting);
    if (status == 0) {
        *out = setting;
    }
    return status;
}

int AdapterDataZed::setTermLogBbu(u8 setting) {
    const u32 opcode = setting == kTermLogBbuOn            ? kOpTermLogOn
                       : setting == kTermLogBbuOffThisBoot ? kOpTermLogOffThisBoot
                                                           : kOpTermLogOff;
    return sendDcmd(opcode, nullptr, 0);
}
