// -AdpSetVerify -f name -aN|-a0,1,2|-aALL: compares a controller's factory settings with a file of expected
// values and prints the name of every key that differs; changes nothing.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/OemRecord.h"

class AdpSetVerifyPo;

class AdpSetVerifyCp : public CommandProcessor {
public:
    // What comparing one key found.
    enum class Check : u8 { SAME, DIFFERS, UNKNOWN_KEY };

    AdpSetVerifyCp();
    ~AdpSetVerifyCp() override {}

    // 0 when nothing differs; -1 when something does, the file cannot be opened or the parsed object is
    // missing; otherwise the status of the read that failed.
    int process(CpController* unit, ParsedObject* parsed) override;
    // Prints the differences between the file and the blocks read; 0 or -1 as process.
    int compareSettingsFile(AdpSetVerifyPo* po, u8 limit);
    // Compares one upper-case key and its value with the blocks read; *text is what to print when they
    // differ.
    Check compareSetting(const char* key, const char* value, u8 limit, const char** text) const;

    // The blocks process reads and compareSetting compares with.
    MfcDefaultsBlock defaults;
    PciIdsBlock pci;
    OemRecordBlock record;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);
};
