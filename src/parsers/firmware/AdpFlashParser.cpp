// -AdpFwFlash -f F [-NoSigChk] [-NoVerChk] [-FwType n] -aN|-a0,1,2|-aALL: one AdpFwFlashPo per adapter entry.
#include "parsers/firmware/AdpFlashParser.h"

#include "cmdline/ParserFactory.h"
#include "parsers/firmware/AdpFwFlashPo.h"
#include "parsers/ParserUtil.h"

AdpFlashParser::AdpFlashParser(u16 commandId)
    : LegacyParser(commandId), fwType(0), noSigChk(0), noVerChk(0) {
    addTemplateWord(commandId, "AdpFwFlash");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_FILE, "f");
    addTemplateWord(TOKEN_FWTYPE, "fwtype");
    registerMember(TOKEN_ADPFWFLASH, this, &AdpFlashParser::handleCommandWord);
    registerMember(TOKEN_FILE, this, &AdpFlashParser::handleFile);
    registerMember(TOKEN_FWTYPE, this, &AdpFlashParser::handleFwType);
}

int AdpFlashParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ADPFWFLASH) != 0) {
        return -1;
    }
    for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
        Token* token = tokens->get(i);
        if (token && (token->getId() == TOKEN_NOSIGCHK || token->getId() == TOKEN_NOVERCHK)) {
            (token->getId() == TOKEN_NOSIGCHK ? noSigChk : noVerChk) = 1;
            token->setProcessed(1);
        }
    }
    return 0;
}

int AdpFlashParser::handleFile(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeFileWord(tokens, position, &fileName);
}

int AdpFlashParser::handleFwType(List<Token*>* tokens, unsigned char position) {
    return consumeByteNumbers(tokens, position, TOKEN_FWTYPE, &fwType, 1);
}

ArrayList<ParsedObject*>* AdpFlashParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    return buildPerAdapter<AdpFwFlashPo>(fileName, noSigChk, noVerChk, fwType);
}

static ParserFactoryRegistration<AdpFlashParser> registration;
