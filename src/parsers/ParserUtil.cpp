// Option readers the legacy parsers share: enclosure:slot items, drive lists and the "-f" file name.
#include "parsers/ParserUtil.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "parsers/LegacyParser.h"
#include "core/EnclSlotId.h"

std::string ParserUtil::fileName;

namespace {

// Consumes "-f" at the position and marks the token after it processed: that token; null when the
// position holds no -f or nothing follows it.
Token* takeFileToken(List<Token*>* tokens, unsigned char position) {
    if (LegacyParser::consumeToken(tokens, position, TOKEN_FILE) != 0) {
        return nullptr;
    }
    Token* name = tokenAt(tokens, u32(position) + 1);
    if (name) {
        name->setProcessed(1);
    }
    return name;
}

// The decimal value atoi would read; false when it does not fit 0..limit (a longer run of digits
// would wrap into another enclosure or slot).
bool readNumber(const char* text, long limit, long* out) {
    while (*text && isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    long value = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) {
            return false;
        }
    }
    if (negative && value != 0) {
        return false;
    }
    *out = value;
    return true;
}

} // namespace

int ParserUtil::parseEnclSlot(char* item, u16* enclosureId, u8* slot) {
    if (!item || !enclosureId || !slot) {
        return 1;
    }
    while (*item == ' ') {
        ++item;
    }
    char* colon = strchr(item, ':');
    if (!colon) {
        return 1;
    }
    long enclosure = 0;
    if (colon == item) {
        enclosure = kNoEnclosure;
    } else if (*item == '?') {
        enclosure = kEnclosureAsked;
    } else {
        std::string before(item, size_t(colon - item));
        if (!readNumber(before.c_str(), kLastTypedEnclosure, &enclosure)) {
            return 1;
        }
    }
    long number = 0;
    if (!readNumber(colon + 1, 0xFF, &number)) {
        return 1;
    }
    *enclosureId = static_cast<u16>(enclosure);
    *slot = static_cast<u8>(number);
    return 0;
}

ArrayList<EnclSlotId*>* ParserUtil::parsePdList(const char* text) {
    if (!text) {
        return nullptr;
    }
    ArrayList<EnclSlotId*>* list = new ArrayList<EnclSlotId*>(4);
    if (!list) {
        return nullptr;
    }
    std::string copy(text);
    char* save = nullptr;
    for (char* item = strtok_r(&copy[0], ",", &save); item; item = strtok_r(nullptr, ",", &save)) {
        u16 enclosure = 0;
        u8 slot = 0;
        EnclSlotId* id =
            parseEnclSlot(item, &enclosure, &slot) == 0 ? new EnclSlotId(enclosure, slot) : nullptr;
        if (!id) {
            deleteWithEntries(list);
            return nullptr;
        }
        list->add(id);
    }
    return list;
}

int ParserUtil::takeDriveList(List<Token*>* tokens, unsigned char position, ArrayList<EnclSlotId*>** list) {
    Token* token = tokenAt(tokens, position);
    TokenValueStr* value = token ? dynamic_cast<TokenValueStr*>(token->getValue()) : nullptr;
    if (value == nullptr) {
        return -1;
    }
    deleteWithEntries(*list);
    *list = parsePdList(value->getString().c_str());
    token->setProcessed(1);
    return 0;
}

int ParserUtil::handleFile(List<Token*>* tokens, unsigned char position) {
    Token* name = takeFileToken(tokens, position);
    if (!name || !name->getValue()) {
        return -1;
    }
    fileName = name->getValue()->toString();
    return 0;
}

int ParserUtil::takeFileWord(List<Token*>* tokens, unsigned char position, std::string* out) {
    Token* name = takeFileToken(tokens, position);
    TokenValueStr* text = name && name->getId() == TOKEN_ALPHANUM_CONSTANT
                              ? dynamic_cast<TokenValueStr*>(name->getValue())
                              : nullptr;
    if (!text) {
        return -1;
    }
    *out = text->getString();
    return 0;
}

int ParserUtil::takeValueWord(List<Token*>* tokens, unsigned char position, u16 keyword, std::string* out) {
    if (LegacyParser::consumeToken(tokens, position, keyword) != 0) {
        return -1;
    }
    Token* word = tokenAt(tokens, u32(position) + 1);
    if (word == nullptr) {
        return -1;
    }
    word->setProcessed(1);
    if (word->getId() != TOKEN_ALPHANUM_CONSTANT) {
        return -1;
    }
    TokenValueStr* value = dynamic_cast<TokenValueStr*>(word->getValue());
    if (value == nullptr) {
        printMessage(MSG_CAST_FAILED, firstAdapterNumber(tokens), "tokenValueStr");
        return -1;
    }
    *out = value->getString();
    return 0;
}

int ParserUtil::firstAdapterNumber(List<Token*>* tokens) {
    for (u32 i = 0; tokens != nullptr && i + 1 < tokens->size(); ++i) {
        Token* token = tokens->get(i);
        if (token != nullptr && token->getId() == TOKEN_ADAPTER) {
            TokenValueInt* value = dynamic_cast<TokenValueInt*>(tokenAt(tokens, i + 1)->getValue());
            return value ? value->getValue() : 0;
        }
    }
    return 0;
}
