// -FwTermLog -BBUoff|BBUoffTemp|BBUon|BBUGet|Dsply|Clear -aN|-a0,1,2|-aALL: one AdpTTYLogPo per adapter
// entry with the action number.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/AdapterOnlyParser.h"

// The action numbers the processor acts on.
enum TermLogAction : u8 {
    TERMLOG_CLEAR = 0,
    TERMLOG_DISPLAY = 1,
    TERMLOG_BBU_ON = 2,
    TERMLOG_BBU_OFF = 3,
    TERMLOG_BBU_OFF_TEMP = 4,
    TERMLOG_BBU_GET = 5,
    TERMLOG_NONE = 15, // no action word yet; never reaches a parsed object
};

class AdpTTYLogPo : public ParsedObject {
public:
    AdpTTYLogPo(u16 commandId, u8 action, u8 adapter) : ParsedObject(commandId, adapter), action(action) {}
    ~AdpTTYLogPo() override {}

    ParsedObject* clone() override { return new AdpTTYLogPo(getCommandId(), action, getAdapter()); }
    u8 getAction() const { return action; }

private:
    u8 action;
};

class AdpTTYLogParser : public LegacyParser {
public:
    explicit AdpTTYLogParser(u16 commandId);
    ~AdpTTYLogParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // Clear and the battery words; Dsply. Each word met sets the action, so the last one decides.
    int handleAction(List<Token*>* tokens, unsigned char position);
    int handleDisplay(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPTERMLOG); }
    static Parser* create(unsigned short commandId) { return new AdpTTYLogParser(commandId); }

private:
    u8 action;
};
