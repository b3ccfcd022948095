// -SecureErase: one SecureErasePo per adapter entry.
#include "parsers/security/SecureEraseParser.h"

#include <cstdio>
#include <cstring>

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/ParserUtil.h"

namespace {

const u16 kActionWords[] = {TOKEN_START, TOKEN_STOP, TOKEN_SHOWPROG, TOKEN_PROGDSPLY};

bool isEraseType(u16 id) {
    return id == TOKEN_SIMPLE || id == TOKEN_NORMAL || id == TOKEN_THOROUGH;
}

// The byte an 8-character pattern of '0' and '1' gives, most significant bit first: 0, or -1 after its
// line on standard output.
int patternByte(const std::string& text, u8* value) {
    if (text.size() != 8) {
        std::fputs("Invalid pattern\n", stdout);
        return -1;
    }
    u8 byte = 0;
    for (char c : text) {
        if (c != '0' && c != '1') {
            std::printf("Invalid pattern %s\n", text.c_str());
            return -1;
        }
        byte = u8(byte << 1 | (c == '1'));
    }
    *value = byte;
    return 0;
}

} // namespace

SecureEraseParser::SecureEraseParser(u16 commandId)
    : LdObjectsParser(commandId), deleteVd(0), pdList(nullptr), handedOver(false), action(0), patternA(0),
      patternB(0), eraseType(0) {
    for (u16 word : kActionWords) {
        registerMember(word, this, &SecureEraseParser::handleAction);
    }
    registerMember(TOKEN_DELETEVD, this, &SecureEraseParser::handleDeleteVd);
    registerMember(TOKEN_ERASEPATTERN, this, &SecureEraseParser::handlePattern);
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &SecureEraseParser::handleDriveList);
    registerMember(TOKEN_PHYSDRV, this, &SecureEraseParser::handlePhysDrv);
}

SecureEraseParser::~SecureEraseParser() {
    if (!handedOver) {
        deleteEnclSlotList(pdList);
    }
}

int SecureEraseParser::handleAction(List<Token*>* tokens, unsigned char position) {
    Token* word = tokenAt(tokens, position);
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (word == nullptr) {
        return -1;
    }
    word->setProcessed(1);
    if (next == nullptr) {
        return -1;
    }
    if (word->getId() == TOKEN_START && isEraseType(next->getId())) {
        eraseType = next->getId();
    }
    if (action != 0) {
        return -1;
    }
    if (word->getId() == TOKEN_START) {
        next->setProcessed(1); // the erase type
    }
    action = word->getId();
    return 0;
}

int SecureEraseParser::handlePattern(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ERASEPATTERN) != 0) {
        return -1;
    }
    Token* next = tokenAt(tokens, u32(position) + 1);
    if (next == nullptr) {
        return -1;
    }
    if (next->getId() != TOKEN_ALPHANUM_CONSTANT) {
        return 0;
    }
    next->setProcessed(1);
    const std::string text = next->getValue() ? next->getValue()->toString() : std::string();
    u8 value = 0;
    if (patternByte(text, &value) != 0) {
        return -1;
    }
    // A pattern of all zeros means none: the next one takes its place.
    (patternA == 0 ? patternA : patternB) = value;
    return 0;
}

int SecureEraseParser::handleDeleteVd(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_DELETEVD) != 0) {
        return -1;
    }
    deleteVd = 1;
    return 0;
}

int SecureEraseParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    return ParserUtil::takeDriveList(tokens, position, &pdList);
}

int SecureEraseParser::handlePhysDrv(List<Token*>* tokens, unsigned char position) {
    return consumeToken(tokens, position, TOKEN_PHYSDRV);
}

ArrayList<ParsedObject*>* SecureEraseParser::parse(List<Token*>* tokens) {
    if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0) {
        return nullptr;
    }
    if (pdList == nullptr && ldList.size() == 0) {
        return nullptr;
    }
    ArrayList<ParsedObject*>* objects = buildPerAdapter<SecureErasePo>(&ldList, action, pdList, eraseType,
                                                                      patternA, patternB, deleteVd);
    handedOver = objects != nullptr && objects->size() > 0;
    return objects;
}

ArrayList<unsigned short>* SecureEraseParser::getTokens() {
    return newIdList({TOKEN_SECUREERASE}, 1);
}

static ParserFactoryRegistration<SecureEraseParser> registration;
