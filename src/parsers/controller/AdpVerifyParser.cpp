// -AdpSetVerify -f name -aN|-a0,1,2|-aALL: one parsed object per adapter entry.
#include "parsers/controller/AdpVerifyParser.h"

#include "cmdline/ParserFactory.h"
#include "parsers/controller/AdpSetVerifyPo.h"
#include "parsers/ParserUtil.h"

AdpVerifyParser::AdpVerifyParser(u16 commandId) : LegacyParser(commandId) {
    registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
}

ArrayList<ParsedObject*>* AdpVerifyParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) == -1) {
        return nullptr;
    }
    return buildPerAdapter<AdpSetVerifyPo>(ParserUtil::getFileName());
}

static ParserFactoryRegistration<AdpVerifyParser> registration;
