// -v [-aN|-a0,1,2] and the legacy help words (-help|-h|?) with their optional topic.
#include "parsers/help/AppVersionParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"

namespace {

const unsigned short kCommandWords[] = {TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK};

bool isCommandWord(u16 id) {
    for (unsigned short word : kCommandWords) {
        if (word == id) {
            return true;
        }
    }
    return false;
}

} // namespace

AppVersionParser::AppVersionParser(u16 commandId) : LegacyParser(commandId) {
    for (unsigned short word : kCommandWords) {
        registerMember(word, this, &AppVersionParser::handleCommandWord);
    }
}

ArrayList<unsigned short>* AppVersionParser::getTokens() {
    ArrayList<unsigned short>* ids = newIdListOf(kCommandWords);
    if (ids) {
        ids->add(TOKEN_LEGACY);
    }
    return ids;
}

int AppVersionParser::handleCommandWord(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (!token || !isCommandWord(token->getId()) || consumeToken(tokens, position, token->getId()) != 0) {
        return -1;
    }
    if (!tokenAt(tokens, u32(position) + 1)) {
        return -1;
    }
    for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
        Token* next = tokens->get(i);
        u16 id = next ? next->getId() : 0;
        if (id == TOKEN_ADAPTER) {
            return 0;
        }
        if (id == TOKEN_LEGACY) {
            next->setProcessed(1);
            continue;
        }
        if (id == TOKEN_ALPHANUM_CONSTANT) {
            helpTopic = next->getValue() ? next->getValue()->toString() : std::string();
            next->setProcessed(1);
            return 0;
        }
        return -1;
    }
    return 0;
}

ArrayList<ParsedObject*>* AppVersionParser::parse(List<Token*>* tokens) {
    if (commandId == TOKEN_APPVERSION) {
        (void)parseTokens(tokens);
        ArrayList<ParsedObject*>* objects = buildPerAdapter<AppVersionParsedObject>(helpTopic);
        if (objects && objects->size() == 0) {
            objects->add(new AppVersionParsedObject(commandId, helpTopic, 0));
        }
        return objects;
    }
    if (parseTokens(tokens) == -1) {
        helpTopic = "default";
    }
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(1);
    if (objects) {
        objects->add(new AppVersionParsedObject(commandId, helpTopic, 0));
    }
    return objects;
}

static ParserFactoryRegistration<AppVersionParser> registration;
