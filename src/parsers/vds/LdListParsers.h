// The commands that take only a logical-drive list and an adapter list: -LDBBMClr, -getLdExpansionInfo,
// -GetBbtEntries and -LDMakeSecure, each "-Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL". One parser and one parsed object per command,
// alike in all but the command they serve.
#pragma once

#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

template <u16 Command> class LdListParsedObject : public LdParsedObject {
public:
    LdListParsedObject(u16 commandId, SelectionList* ldList, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter) {}
    ~LdListParsedObject() override {}

    ParsedObject* clone() override { return new LdListParsedObject(getCommandId(), getLdList(), getAdapter()); }
};

using LdBBMClearParsedObject = LdListParsedObject<TOKEN_LDBBMCLR>;
using LdExpansionInfoParsedObject = LdListParsedObject<TOKEN_GETLDEXPANSIONINFO>;
using LdBbtEntriesParsedObject = LdListParsedObject<TOKEN_LDGETBBTENTRIES>;
using LdMakeSecureParsedObject = LdListParsedObject<TOKEN_LDMAKESECURE>;

template <u16 Command> class LdListParser : public LdObjectsParser {
public:
    explicit LdListParser(u16 commandId) : LdObjectsParser(commandId) {
        addTemplateWord(Command, keyword());
        addTemplateWord(TOKEN_LOGICAL_DRIVE, "L");
        addTemplateWord(TOKEN_ALL_LOGICAL_DRIVE, "LAll");
        addTemplateWord(TOKEN_ADAPTER, "a");
        addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    }
    ~LdListParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override {
        if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || ldList.size() == 0) {
            return nullptr;
        }
        return buildPerAdapter<LdListParsedObject<Command>>(&ldList);
    }

    static ArrayList<unsigned short>* getTokens() { return newIdList({Command}, 1); }
    static Parser* create(unsigned short commandId) { return new LdListParser(commandId); }

private:
    static const char* keyword();
};

using LdBBMClearParser = LdListParser<TOKEN_LDBBMCLR>;
using LdExpansionInfoParser = LdListParser<TOKEN_GETLDEXPANSIONINFO>;
using LdBbtEntriesParser = LdListParser<TOKEN_LDGETBBTENTRIES>;
using LdMakeSecureParser = LdListParser<TOKEN_LDMAKESECURE>;

template <> const char* LdBBMClearParser::keyword();
template <> const char* LdExpansionInfoParser::keyword();
template <> const char* LdBbtEntriesParser::keyword();
template <> const char* LdMakeSecureParser::keyword();
