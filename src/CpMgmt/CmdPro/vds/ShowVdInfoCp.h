// /cx/vX|vall show [all|init|cc|bgi|migrate|autobgi]: the virtual-drive table, the detail of each drive,
// the progress of one background operation, or the automatic background initialisation setting.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

struct LdProgressBlock;

class ShowVdInfoCp : public ObCliRootCp {
public:
    explicit ShowVdInfoCp(unsigned short variant);
    ~ShowVdInfoCp() override {}

    // -1 on the early failures, 1 when a drive failed, else 0.
    int process(CpController* unit, ParsedObject* parsed) override;

    // Operation codes of the progress rows.
    enum ProgressOperation : u8 { kProgressInit = 0, kProgressCc = 1, kProgressBgi = 2, kProgressMigrate = 4 };
    // One "VD Operation Status" row of a progress record; a code without a row leaves "VD" only.
    static void addVdProgressRow(u8 vd, const LdProgressBlock& progress, u8 operation, json::Object& row);
};
