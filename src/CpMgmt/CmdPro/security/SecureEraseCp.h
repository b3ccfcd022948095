// -SecureErase Start|Stop|ShowProg|ProgDsply: starts or stops the pattern erase of listed drives or
// virtual drives, or shows its progress. Each item is handled in list order; a refused item is reported
// and skipped, a firmware failure ends the command.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class SecureErasePo;

class SecureEraseCp : public CommandProcessor {
public:
    ~SecureEraseCp() override {}

    // 0; the failing start or stop status; -1 for a failing progress read or look-up.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int eraseDrives(CpController* unit, SecureErasePo* po);
    int eraseVds(CpController* unit, SecureErasePo* po);
};
