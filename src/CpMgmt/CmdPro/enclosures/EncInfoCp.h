// -EncInfo (identity, inquiry data and the extended element status of every enclosure) and -EncStatus
// (the basic element status of every enclosure behind a connector).
#pragma once

#include "CpMgmt/CommandProcessor.h"

class EncInfoCp : public CommandProcessor {
public:
    ~EncInfoCp() override {}

    // 0; -1 or the failing status, after its message, when the controller, the enclosure list, an
    // enclosure's inquiry data or its status pages cannot be read (later enclosures are not shown).
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
