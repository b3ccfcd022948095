// -AdpSettings Read -f name -aN: programs the manufacturing defaults from a settings file (OEM mode 8
// only; Write does nothing).
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/MfcDefaultsBlock.h"

class Adapter;
class AdpSettingsPo;

class AdpSettingsCvnCp : public CommandProcessor {
public:
    // What one key and value did to the block.
    enum class Setting : u8 { STORED, INVALID_VALUE, UNKNOWN_KEY };

    AdpSettingsCvnCp();
    ~AdpSettingsCvnCp() override {}

    // 0 when the block was written, 3 after an invalid value, -1 for a missing file, another OEM mode or
    // Write, otherwise the status of the read or write that failed.
    int process(CpController* unit, ParsedObject* parsed) override;
    // The read, apply and write sequence of Read.
    int applySettingsFile(Adapter* adapter, AdpSettingsPo* po);
    // Applies one upper-case key with its value to the block; the strip limits are the controller's
    // smallest and largest strip-size codes. OEM prints its value.
    static Setting applySetting(MfcDefaultsBlock* block, const char* key, const char* value, u8 minStrip,
                                u8 maxStrip);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    MfcDefaultsBlock defaults;
};
