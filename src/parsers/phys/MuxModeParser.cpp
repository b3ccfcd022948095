// -AdpGetConnectorMode and -AdpSetConnectorMode: one parsed object per adapter entry.
#include "parsers/phys/MuxModeParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

MuxModeParsedObject::MuxModeParsedObject(u16 commandId, u16 mode, SelectionList* connectors, u8 adapter)
    : ParsedObject(commandId, adapter), mode(mode), muxList(4) {
    muxList.append(connectors);
}

ParsedObject* MuxModeParsedObject::clone() {
    return new MuxModeParsedObject(getCommandId(), mode, &muxList, getAdapter());
}

u8 MuxModeParsedObject::getMux(u8 index) {
    return index < muxList.size() ? muxList.get(index) : kAllConnectors;
}

MuxModeParser::MuxModeParser(u16 commandId) : LegacyParser(commandId), muxList(4), mode(0) {
    if (commandId == TOKEN_MUXGETMODE) {
        addTemplateWord(TOKEN_MUXGETMODE, "MuxGetMode");
    } else {
        addTemplateWord(TOKEN_MUXSETMODE, "MuxSetMode");
        addTemplateWord(TOKEN_MUXINTERNAL, "Internal");
        addTemplateWord(TOKEN_MUXEXTERNAL, "External");
        addTemplateWord(TOKEN_MUXAUTO, "Auto");
    }
    addTemplateWord(TOKEN_MUXNUM, "Mux");
    addTemplateWord(TOKEN_MUX_ALL, "MuxAll");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_MUXGETMODE, this, &MuxModeParser::handleCommandWord);
    registerMember(TOKEN_MUXSETMODE, this, &MuxModeParser::handleCommandWord);
    registerMember(TOKEN_MUXNUM, this, &MuxModeParser::handleConnector);
    registerMember(TOKEN_MUX_ALL, this, &MuxModeParser::handleAllConnectors);
    registerMember(TOKEN_MUXINTERNAL, this, &MuxModeParser::handleMode);
    registerMember(TOKEN_MUXEXTERNAL, this, &MuxModeParser::handleMode);
    registerMember(TOKEN_MUXAUTO, this, &MuxModeParser::handleMode);
}

int MuxModeParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_MUXGETMODE) == 0 ||
                   consumeToken(tokens, position, TOKEN_MUXSETMODE) == 0
               ? 0
               : -1;
}

int MuxModeParser::handleMode(List<Token*>* tokens, unsigned char position) {
    for (u16 word : {TOKEN_MUXINTERNAL, TOKEN_MUXEXTERNAL, TOKEN_MUXAUTO}) {
        if (consumeToken(tokens, position, word) == 0) {
            mode = word;
            return 0;
        }
    }
    return -1;
}

int MuxModeParser::handleConnector(List<Token*>* tokens, unsigned char position) {
    return consumeNumbers(tokens, position, TOKEN_MUXNUM, [this](i32 number) {
        if (number < 0 || number > 0xFF) {
            return -1;
        }
        muxList.add(u8(number));
        return 0;
    });
}

int MuxModeParser::handleAllConnectors(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_MUX_ALL) != 0) {
        return -1;
    }
    muxList.addAll(MuxModeParsedObject::kAllConnectors);
    return 0;
}

ArrayList<ParsedObject*>* MuxModeParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<MuxModeParsedObject>(mode, &muxList);
}

ArrayList<unsigned short>* MuxModeParser::getTokens() {
    return newIdList({TOKEN_MUXSETMODE, TOKEN_MUXGETMODE}, 2);
}

static ParserFactoryRegistration<MuxModeParser> registration;
