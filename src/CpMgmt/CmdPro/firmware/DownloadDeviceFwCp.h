// /cx[/ex]/sx download src=F [satabridge] and /cx/ex download src=F [forceactivate] [mode=n]: sends a
// firmware file to each addressed drive or enclosure device, one row per device.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

struct FwDownloadResult;

class DownloadDeviceFwCp : public ObCliRootCp {
public:
    explicit DownloadDeviceFwCp(unsigned short variant);
    ~DownloadDeviceFwCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;

    // The row of a download's result.
    static DriveOutcome outcomeOf(const FwDownloadResult& result);

private:
    DriveOutcome downloadToDrive(CpController* unit, PhysicalDevice* drive, ObjectListView& objects);
    int downloadToEnclosures(CpController* unit, ObjectListView& objects);
};
