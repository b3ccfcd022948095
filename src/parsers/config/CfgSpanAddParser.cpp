// -CfgSpanAdd: one spanned virtual drive from two or more arrays; one CfgAddParsedObject per adapter entry.
#include "parsers/config/CfgSpanAddParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/AdapterOnlyParser.h"

namespace {

// The lowest spanned level the command takes; the processor decides whether the level exists.
const u8 kFirstSpannedLevel = 10;

} // namespace

CfgSpanAddParser::CfgSpanAddParser(u16 commandId) : CfgParser(commandId) {
    addTemplateWord(TOKEN_ADPCFGSPANADD, "CFGSPANADD");
    registerMember(TOKEN_ARRAY, this, &CfgSpanAddParser::handleArray);
    registerMember<CfgParser>(TOKEN_ENBLPI, this, &CfgParser::handleFlag);
    registerMember<CfgParser>(TOKEN_FORCE, this, &CfgParser::handleFlag);
}

ArrayList<unsigned short>* CfgSpanAddParser::getTokens() {
    return singleTokenList(TOKEN_ADPCFGSPANADD);
}

// The number after ARRAY only names the array: spans keep the order of the line.
int CfgSpanAddParser::handleArray(List<Token*>* tokens, unsigned char position) {
    u32 ignored = 0;
    return takeOptionNumber(tokens, position, TOKEN_ARRAY, kAnyNumber, &ignored);
}

ArrayList<ParsedObject*>* CfgSpanAddParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    if (raidLevel < kFirstSpannedLevel || raidLevel == NOT_GIVEN) {
        return nullptr;
    }
    commandId = TOKEN_ADPCFGSPANADD;
    return buildAddObjects();
}

static ParserFactoryRegistration<CfgSpanAddParser> registration;
