// -CfgSave|-AdpCfgSave|-CfgRestore|-AdpCfgRestore -f F -aN: one CfgSaveRestorePo per adapter entry.
#include "parsers/config/CfgSaveRestoreParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/config/CfgSaveRestorePo.h"
#include "parsers/ParserUtil.h"

// Parses saving and restoring with one set of handlers, since both take a file and adapters. parse
// first checks the line against the template words, then lets parseTokens call the handlers, and
// at last passes the stored file name to buildPerAdapter.
CfgSaveRestoreParser::CfgSaveRestoreParser(u16 commandId) : LegacyParser(commandId) {
    addTemplateWord(TOKEN_ADPCFGSAVE, "CfgSave");
    addTemplateWord(TOKEN_ADPCFGRESTORE, "CfgRestore");
    addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
    addTemplateWord(TOKEN_ADAPTER, "a");
    addTemplateWord(TOKEN_FILE, "f");
    registerMember(TOKEN_ADPCFGSAVE, this, &CfgSaveRestoreParser::handleCommand);
    registerMember(TOKEN_ADPCFGRESTORE, this, &CfgSaveRestoreParser::handleCommand);
    registerMember(TOKEN_FILE, this, &CfgSaveRestoreParser::handleFile);
}

// consumeToken returns 0 on success, so the second word is tried only when the first did not
// match, and its result decides the outcome.
int CfgSaveRestoreParser::handleCommand(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ADPCFGSAVE) == 0) {
        return 0;
    }
    return consumeToken(tokens, position, TOKEN_ADPCFGRESTORE);
}

int CfgSaveRestoreParser::handleFile(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeFileWord(tokens, position, &fileName);
}

ArrayList<ParsedObject*>* CfgSaveRestoreParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    // Runs only after the handlers succeeded, because handleFile is what fills fileName.
    return buildPerAdapter<CfgSaveRestorePo>(fileName);
}

ArrayList<unsigned short>* CfgSaveRestoreParser::getTokens() {
    return newIdList({TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE});
}

static ParserFactoryRegistration<CfgSaveRestoreParser> registration;
