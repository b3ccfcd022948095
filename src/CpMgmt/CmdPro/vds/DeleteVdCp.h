// /cx/vX[,Y|-Z] del|delete [cc|velotier] [force] and /cx/vall del: deleting virtual drives one by one, or
// all of them by clearing the configuration.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class DeleteVdCp : public ObCliRootCp {
public:
    explicit DeleteVdCp(unsigned short variant);
    ~DeleteVdCp() override {}

    // 0 when every named drive went; -1 on a refusal or a failure; for /vall the clear's status.
    int process(CpController* unit, ParsedObject* parsed) override;

private:
    int deleteAllVds(RaidManager* manager, bool force);
};
