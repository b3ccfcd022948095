// ZQ: the host-cache and flash-card sub-commands with their device lists.
#include "parsers/firmware/TarnCmdParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "parsers/firmware/TarnCmdParsedObject.h"

namespace {

// The sub-command words: token, sub-command code (0: none of its own), whether a device list follows.
struct SubCommandWord {
    u16 token;
    u8 subCommand;
    bool takesList;
};

const SubCommandWord kSubCommandWords[] = {
    {TOKEN_ADDVD, 8, true},
    {TOKEN_REMVD, 9, true},
    {TOKEN_VDLIST, 2, false},
    {TOKEN_ADDCDEV, 6, true},
    {TOKEN_REMCDEV, 7, true},
    {TOKEN_CDEVLIST, 1, false},
    {TOKEN_CONFIGURED, 0, false},
    {TOKEN_UNCONFIGURED, 0, false},
    {TOKEN_FORCE, 0, false},
    {TOKEN_CONFIGINFO, 3, false},
    {TOKEN_TARNPERFSTATS, 10, false},
    {TOKEN_VELOTIEROHCLCONFIGURATION, 5, false},
    {TOKEN_ONLINEVD, 12, true},
    {TOKEN_ZEPHCARDINFO, 0, false},
};

const SubCommandWord* findSubCommandWord(u16 token) {
    for (const SubCommandWord& word : kSubCommandWords) {
        if (word.token == token) {
            return &word;
        }
    }
    return nullptr;
}

} // namespace

TarnCmdParser::TarnCmdParser(u16 commandId)
    : LegacyParser(commandId), commandClass(0), subCommand(0), index(0), configured(0), force(0), all(1),
      cardInfo(0) {
    for (const SubCommandWord& word : kSubCommandWords) {
        registerMember(word.token, this, &TarnCmdParser::handleSubCommand);
    }
    registerMember(TOKEN_INDEX, this, &TarnCmdParser::handleIndex);
    registerMember(TOKEN_ALL_INDICES, this, &TarnCmdParser::handleAllIndices);
}

std::vector<std::string> TarnCmdParser::splitDeviceList(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

int TarnCmdParser::handleSubCommand(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    const SubCommandWord* word = token ? findSubCommandWord(token->getId()) : nullptr;
    if (!word) {
        return -1;
    }
    commandClass = TarnCmdParsedObject::CLASS_CACHE;
    if (word->takesList) {
        Token* list = tokenAt(tokens, u32(position) + 1);
        TokenValueStr* text = list ? dynamic_cast<TokenValueStr*>(list->getValue()) : nullptr;
        if (!text) {
            return -1;
        }
        for (const std::string& name : splitDeviceList(text->getString())) {
            names.push_back(name);
        }
        list->setProcessed(1);
    }
    if (word->subCommand != 0) {
        subCommand = word->subCommand;
    }
    switch (word->token) {
    case TOKEN_CONFIGURED:
        configured = 1;
        all = 0;
        break;
    case TOKEN_UNCONFIGURED:
        configured = 0;
        all = 0;
        break;
    case TOKEN_FORCE:
        force = 1;
        break;
    case TOKEN_ZEPHCARDINFO:
        commandClass = TarnCmdParsedObject::CLASS_CARD;
        cardInfo = 1;
        break;
    default:
        break;
    }
    token->setProcessed(1);
    return 0;
}

int TarnCmdParser::handleIndex(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_INDEX) != 0) {
        return -1;
    }
    Token* number = tokenAt(tokens, u32(position) + 1);
    if (!number || number->getId() != TOKEN_NUMBER) {
        return -1;
    }
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
    if (!value) {
        printMessage(MSG_CAST_FAILED, 0, "TokenValueInt");
        return -1;
    }
    all = 0;
    index = u8(value->getValue());
    number->setProcessed(1);
    return 0;
}

int TarnCmdParser::handleAllIndices(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ALL_INDICES) != 0) {
        return -1;
    }
    all = 1;
    return 0;
}

ArrayList<ParsedObject*>* TarnCmdParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(1);
    if (!objects) {
        return nullptr;
    }
    ParsedObject* po = new TarnCmdParsedObject(commandId, commandClass, subCommand, names, configured, force, all,
                                               index, cardInfo);
    if (po) {
        objects->add(po);
    }
    return objects;
}

static ParserFactoryRegistration<TarnCmdParser> registration;
