// -LDCC, -LDInit and -LDBI: start, abort, suspend, resume or show a check, an initialisation or a
// background initialisation of each requested logical drive; -LDBI also switches the automatic background
// initialisation on or off and shows the setting.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class LdOperationParsedObject;

class LdOperationCp : public CommandProcessor {
public:
    ~LdOperationCp() override {}

    // -1 on the opening failures; else the status left by the last drive's step.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int runOnDrive(VirtualDisk* vd, LdOperationParsedObject* po, int number);
    int abort(VirtualDisk* vd, u16 command);
    int start(VirtualDisk* vd, LdOperationParsedObject* po, int number);
    int showProgress(VirtualDisk* vd, u16 command);
    int setBackgroundInit(VirtualDisk* vd, bool disable, int number);
    int suspendOrResume(VirtualDisk* vd, u16 command, bool suspend);
};
