// -Version [-Ctrl|-Cli|-uEfi|-Driver|-Pd] -aN|-a0,1,2|-aALL: one parsed object per adapter entry,
// carrying the component word.
#pragma once

#include "parsers/ActionWordParser.h"
#include "parsers/AdapterOnlyParser.h"

class CliVersionPo : public ActionParsedObject<CliVersionPo> {
public:
    enum : u8 { NONE, CTRL, CLI, UEFI, DRIVER, PD };

    CliVersionPo(u16 commandId, u16 word, u8 adapter)
        : ActionParsedObject<CliVersionPo>(commandId, word, adapter) {}

    // The component the word names; NONE without one.
    u8 getComponent() const;
};

class CliVersionParser : public ActionWordParser<CliVersionPo> {
public:
    explicit CliVersionParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_CLIVERSION); }
    static Parser* create(unsigned short commandId) { return new CliVersionParser(commandId); }
};
