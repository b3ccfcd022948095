// -PerfMon -Start: starts or stops the controller's performance monitor.
#include "CpMgmt/CmdPro/diagnostics/PerfMonCp.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "parsers/diagnostics/PerfMonParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/PerfMonResults.h"

namespace {

const u8 kPerfMonSupportedBit = 0x08; // information byte 1509

// Appends formatted text to the results file; remembers a failed write.
class CsvOut {
public:
    explicit CsvOut(FileHandle* file) : file(file), failed(false) {}

    void put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[512];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        const size_t length = n < 0 ? 0 : std::strlen(text);
        if (FileIO::getInstance()->write(text, 1, length, file) != length) {
            failed = true;
        }
    }
    template <size_t N> void counts(const u32 (&values)[N]) {
        for (u32 v : values) {
            put(",%u", v);
        }
        put("\n");
    }
    bool ok() const { return !failed; }

private:
    FileHandle* file;
    bool failed;
};

// The entry at the offset when it lies wholly inside the block.
template <class Entry> bool entryAt(const u8* block, u32 length, u64 offset, Entry* out) {
    if (offset + sizeof *out > length) {
        return false;
    }
    std::memcpy(out, block + offset, sizeof *out);
    return true;
}

const char* const kAccessRange =
    ",,,Range,No accesses,<=100,<=500,<=1K,<=5K,<=10K,<=50K,<=100K, <=500K, <=1M, >1Million\n,,,";

void writeCacheSection(CsvOut& out, const PerfMonHead& head, const u8* block, u32 length) {
    if (head.period == 0) {
        out.put("CACHE METRICS,None to Report\n");
        return;
    }
    out.put("CACHE METRICS\n");
    out.put(",Collection Period (sec),%u\n", head.period);
    out.put(",Avg Dirty Cache (pct cache size),%u\n", head.avgDirtyCache);
    out.put(",Avg Cache Used (pct cache size),%u\n", head.avgCacheUsed);
    out.put(",Read Ahead Cache (MB),%u\n", head.readAheadCache);
    out.put(",Unused Read Ahead Cache (MB),%u\n", head.unusedReadAheadCache);
    out.put(",Read Ahead SSC (MB),%u\n", head.readAheadSsc);
    out.put(",Unused Read Ahead SSC (MB),%u\n", head.unusedReadAheadSsc);
    out.put(",Flush Block Time (ms),%u\n", head.flushBlockTime);
    u64 at = sizeof head;
    PerfMonCacheEntry cache;
    for (u32 i = 0; i < head.cacheCount && entryAt(block, length, at, &cache); ++i, at += sizeof cache) {
        out.put(",Target LD,%u\n", unsigned(cache.targetId));
        out.put(",,,Histogram,Size\n");
        out.put(",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB\n");
        out.put(",,,Cache Read Count");
        out.counts(cache.cacheReads);
        out.put(",,,Cache Write Count");
        out.counts(cache.cacheWrites);
        out.put(",,,SSC Read Count");
        out.counts(cache.sscReads);
        out.put(",,,SSC Write Count");
        out.counts(cache.sscWrites);
    }
    // The SSD-cache entries follow all the cache entries the head counts.
    at = perfMonOverallOffset(head.cacheCount, 0);
    PerfMonSscEntry ssc;
    for (u32 i = 0; i < head.sscCount && entryAt(block, length, at, &ssc); ++i, at += sizeof ssc) {
        out.put(",Target ID,%u\n", unsigned(ssc.targetId));
        out.put(",Number of SSC windows currently allocated for LD,%d\n", ssc.windows);
        out.put(",Number of new SSCD windows allocated for LD in this collection period,%d\n", ssc.newWindows);
        out.put(",Number of cache lines in use,%u\n", unsigned(ssc.cacheLines));
        out.put(", Number of windows with numCacheLines in use,%d\n", ssc.windowsInUse);
        out.put(", Number of reads,%d\n", ssc.reads);
        out.put(", Number of writes,%d\n", ssc.writes);
        out.put(",,,Histogram,Read Access\n");
        out.put("%s", kAccessRange);
        for (i32 v : ssc.readAccess) {
            out.put(" ,%d", v);
        }
        out.put("\n,,,Histogram,Write Access\n");
        out.put("%s", kAccessRange);
        for (i32 v : ssc.writeAccess) {
            out.put(" ,%d", v);
        }
        out.put("\n");
    }
}

void writeOverallCounts(CsvOut& out, const char* label, const u32 (&sizes)[kPerfSizeClasses],
                        const u32 (&randomness)[kPerfRandomnessClasses]) {
    out.put(",,,%s", label);
    for (u32 v : sizes) {
        out.put(",%u", v);
    }
    out.counts(randomness);
}

void writeOverallSection(CsvOut& out, const PerfMonHead& head, const u8* block, u32 length) {
    PerfMonOverallHead overall;
    const u64 first = u64(head.overallOffset) + sizeof overall;
    u32 entries = 0;
    if (entryAt(block, length, head.overallOffset, &overall) && overall.period != 0) {
        entries = overall.size / sizeof(PerfMonOverallEntry);
        const u32 room = u32((length - first) / sizeof(PerfMonOverallEntry));
        entries = entries < room ? entries : room;
    }
    if (entries == 0) {
        out.put("LD OVERALL METRICS,None to Report\n");
        out.put("\n\n\n");
        return;
    }
    out.put("LD OVERALL METRICS\n");
    out.put(",Collection Period (sec),%u\n", overall.period);
    PerfMonOverallEntry e;
    for (u32 i = 0; i < entries && entryAt(block, length, first + u64(i) * sizeof e, &e); ++i) {
        out.put(",Target LD,%u\n", unsigned(e.targetId));
        out.put(",,,Idle Time (sec),%u\n", unsigned(e.idleTime));
        out.put(",,,Read MB,%u\n", e.readMb);
        out.put(",,,Write MB,%u\n", e.writeMb);
        out.put(",,,Histogram,Size,,,,,,Randomness\n");
        out.put(",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB,Sequential,<=64K,<=512K,<=16M,<=256MB,"
                "<=1GB,>1GB\n");
        writeOverallCounts(out, "Read Count", e.readSizes, e.readRandomness);
        writeOverallCounts(out, "Write Count", e.writeSizes, e.writeRandomness);
    }
    out.put("\n\n\n");
}

// The results appended to the file: the read's status (-1 after a failed write). *ended is set when the
// command ends at once, with its own message or none (the file cannot be opened).
int getResults(CpController* unit, Adapter* adapter, const std::string& fileName, bool* ended) {
    *ended = true;
    OutputFile out;
    FileHandle* file = out.open(fileName, false);
    if (file == nullptr) {
        ARCO_DEBUG_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_ERROR, LOG_STR_FILE_OPEN_FAILED, fileName.c_str());
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    u8 total = 0;
    u8 caches = 0;
    if (manager->getVdCount(&total) != 0) {
        total = 0;
    }
    if (manager->getSscVdCount(&caches) != 0) {
        caches = 0;
    }
    const u32 ordinary = total > caches ? u32(total - caches) : 0;
    const u32 length = perfMonResultsLength(ordinary, caches);
    u8* block = new (std::nothrow) u8[length];
    if (block == nullptr) {
        printMessage(MSG_TEXT, "PerfMon GetResults : Memory Alloc failed\n");
        return -1;
    }
    *ended = false;
    int status = adapter->readPerfMonitorResults(block, length);
    if (status != 0) {
        // A failed read still writes both sections, as nothing to report.
        std::memset(block, 0, length);
    }
    const int written = PerfMonCp::writeResults(block, file, length);
    if (out.finish(written == 0) != 0) {
        printMessage(MSG_FILE_WRITE_FAILED);
        status = status != 0 ? status : -1;
    }
    delete[] block;
    return status;
}

} // namespace

int PerfMonCp::writeResults(const u8* block, FileHandle* file, u32 length) {
    PerfMonHead head;
    if (block == nullptr || file == nullptr || !entryAt(block, length, 0, &head)) {
        return -1;
    }
    CsvOut out(file);
    writeCacheSection(out, head, block, length);
    writeOverallSection(out, head, block, length);
    return out.ok() ? 0 : -1;
}

int PerfMonCp::process(CpController* unit, ParsedObject* parsed) {
    PerfMonParsedObject* po = parsedAs<PerfMonParsedObject>(parsed, unit, "PerfMonParsedObject *");
    if (po == nullptr) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    CtrlInfoBlock info;
    std::memset(&info, 0, sizeof info);
    int status = adapter->getControllerInfo(&info);
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "PerfMon");
        return status;
    }
    if ((info.moreCaps & kPerfMonSupportedBit) == 0) {
        printMessage(MSG_TEXT, "Performance Monitor is not supported\n");
        return -1;
    }
    switch (po->getAction()) {
    case PerfMonParsedObject::ACTION_START:
        status = adapter->setPerfMonitor(po->getOptionValue() != 0 ? po->getOptionValue() : u16(DEFAULT_INTERVAL));
        break;
    case PerfMonParsedObject::ACTION_STOP:
        status = adapter->setPerfMonitor(0);
        break;
    case PerfMonParsedObject::ACTION_GET_RESULTS: {
        bool ended = false;
        status = getResults(unit, adapter, po->getFileName(), &ended);
        if (ended) {
            return status;
        }
        break;
    }
    default:
        printMessage(MSG_TEXT, "Invalid sub-option");
        status = -1;
        break;
    }
    if (status != 0) {
        printMessage(MSG_OPERATION_FAILED, number, "PerfMonCp");
    }
    return status;
}

LEGACY_CP_REGISTRATION(PerfMonCp, TOKEN_PERFMON);
