// -CfgForeign: counts, prints, previews, imports and clears the foreign configurations of one controller,
// after handing the controller the escrow key given with -SecurityKey or -Passphrase.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class RmCfg;

class ForeignCfgCp : public CommandProcessor {
public:
    ~ForeignCfgCp() override {}

    // 0 or the status of the last operation; -1 for a missing parsed object, manager or adapter, a key
    // option the controller does not take, or an unknown action.
    int process(CpController* unit, ParsedObject* parsed) override;
    // Prints one foreign configuration; with afterImport also the import problems it finds. 0, -1 or the
    // status of a failed list read.
    int printForeignCfg(RmCfg* cfg, CpController* unit, u8 afterImport);
    // Prints the problems of the after-import view; 0 lets the import go on.
    int checkImport(RmCfg* cfg, CpController* unit);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
