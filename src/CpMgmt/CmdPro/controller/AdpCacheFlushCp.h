// -AdpCacheFlush: writes the controller cache and the drive caches to the media.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AdpCacheFlushCp : public CommandProcessor {
public:
    ~AdpCacheFlushCp() override {}

    // 0, or -1 whatever made the flush fail.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
