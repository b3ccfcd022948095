// -LDViewMirror, -LDJoinMirror and -LDBreakMirror: the mirror of each requested logical drive shown as a
// drive-group tree or joined back; breaking it is refused.
#pragma once

#include <vector>

#include "CpMgmt/CommandProcessor.h"

class LdMirrorParsedObject;

class LdMirrorCp : public CommandProcessor {
public:
    ~LdMirrorCp() override {}

    // -1 on the opening failures and refusals; else the status left by the last drive's step.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The mirror's drive-group tree; the manager's configuration becomes the mirror's, so later drives
    // of the same walk are looked up in it. 0, or the status of the step that failed; drives are reported
    // for controller number number.
    static int showMirror(RaidManager* manager, u8* mirror, int number);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int onDrive(RaidManager* manager, VirtualDisk* vd, LdMirrorParsedObject* po, int number,
                std::vector<u8*>* shown);
};
