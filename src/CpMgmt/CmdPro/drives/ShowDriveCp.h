// /cx[/ex]/sx show [all|securitykey keyid]: the drive table with its legend, the detail sections of each
// drive with the hot-spare information of spares, or each drive's security key id.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class ShowDriveCp : public ObCliRootCp {
public:
    explicit ShowDriveCp(unsigned short variant);
    ~ShowDriveCp() override {}

    // The collective status of the drive rows; -1 without a command, a configuration manager or, for the
    // key ids, security support; a resolver failure's status.
    int process(CpController* unit, ParsedObject* parsed) override;
};
