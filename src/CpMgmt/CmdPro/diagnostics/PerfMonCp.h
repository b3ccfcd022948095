// -PerfMon -Start [-Interval N] | -Stop | -GetResults [-Format csv] -f file: starts or stops the
// controller's performance monitor, or appends its results to the file as comma-separated text.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class FileHandle;

class PerfMonCp : public CommandProcessor {
public:
    enum : u16 { DEFAULT_INTERVAL = 5 };

    ~PerfMonCp() override {}

    // 0, the firmware status, or -1.
    int process(CpController* unit, ParsedObject* parsed) override;

    // Writes the results block of length bytes as CSV; only entries wholly inside the block are read.
    // 0, or -1 when a write failed.
    static int writeResults(const u8* block, FileHandle* file, u32 length);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
