// -ShowSummary [-f file] -aN|-a0,1|-aALL: one ShowSummaryPo per adapter entry.
#include "parsers/reports/ShowSummaryParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/AdapterOnlyParser.h"
#include "parsers/ParserUtil.h"
#include "parsers/reports/ShowSummaryPo.h"

ShowSummaryParser::ShowSummaryParser(u16 commandId) : LdObjectsParser(commandId), fileFlag(0) {
    addTemplateWord(TOKEN_SHOWSUMMARY, "ShowSummary");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_ADAPTER, "a");
    registerMember(TOKEN_SHOWSUMMARY, this, &ShowSummaryParser::handleCommandWord);
    registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
}

int ShowSummaryParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_SHOWSUMMARY) != 0) {
        return -1;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (!next) {
        return -1;
    }
    if (next->getId() == TOKEN_FILE) {
        fileFlag = 1;
    }
    return 0;
}

ArrayList<ParsedObject*>* ShowSummaryParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
        return nullptr;
    }
    // The shared file name belongs to this line only when it named one.
    return buildPerAdapter<ShowSummaryPo>(fileFlag ? ParserUtil::getFileName() : std::string(), fileFlag);
}

ArrayList<unsigned short>* ShowSummaryParser::getTokens() {
    return singleTokenList(TOKEN_SHOWSUMMARY);
}

static ParserFactoryRegistration<ShowSummaryParser> registration;
