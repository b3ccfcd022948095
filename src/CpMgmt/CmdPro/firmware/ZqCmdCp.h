// ZQ: the host-cache and flash-card commands. The controller takes no prepared library packet, so each
// form ends after its first request with the internal-error message.
#pragma once

#include "CpMgmt/ConfigurationCp.h"

class ZqCmdCp : public ConfigurationCp {
public:
    ZqCmdCp() {}
    ~ZqCmdCp() override {}

    // -1 in every case.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
