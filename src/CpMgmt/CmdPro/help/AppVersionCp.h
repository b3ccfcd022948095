// -v and the legacy help commands (-help, -h, ?): the version banner, then for help the usage text or
// the page of the topic. The OEM mode of the unit's controller picks the banner, name and wording.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class AppVersionCp : public CommandProcessor {
public:
    // -1 without a parsed command (nothing printed), else 0.
    int process(CpController* unit, ParsedObject* parsed) override;
    ~AppVersionCp() override {}

    // The OEM mode the last run read: 1 without a controller or an answer.
    u8 getOemMode() const { return oemMode; }

    static ArrayList<unsigned short>* getTokens();
    // A new processor for any variant.
    static CommandProcessor* create(unsigned short variant);

private:
    u8 oemMode = 1;
};
