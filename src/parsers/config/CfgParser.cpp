// The options every command that creates virtual drives shares: RAID level, policies, strip size, sizes.
#include "parsers/config/CfgParser.h"

#include <cstring>
#include <string>

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/SizeText.h"
#include "parsers/ParserUtil.h"

const CfgParser::WordSetting* CfgParser::findWord(u16 token) {
    static const WordSetting kWords[] = {
        {TOKEN_WT, &CfgParser::writePolicy, 1},
        {TOKEN_WB, &CfgParser::writePolicy, 0},
        {TOKEN_RA, &CfgParser::readPolicy, 0},
        {TOKEN_RAN, &CfgParser::readPolicy, 2},
        {TOKEN_CIO, &CfgParser::ioPolicy, 0},
        {TOKEN_DIO, &CfgParser::ioPolicy, 1},
        {TOKEN_CACHE_BADBBU, &CfgParser::cachedBadBbu, 1},
        {TOKEN_CACHE_BADBBU_NO, &CfgParser::cachedBadBbu, 0},
        {TOKEN_FDE, &CfgParser::encryptionType, 1},
        {TOKEN_CTRLBASED, &CfgParser::encryptionType, 2},
        {TOKEN_SECURE, &CfgParser::encryptionType, 3},
        {TOKEN_DEFAULT, &CfgParser::powerSavePolicy, 0},
        {TOKEN_AUTO, &CfgParser::powerSavePolicy, 1},
        {TOKEN_MAX, &CfgParser::powerSavePolicy, 2},
        {TOKEN_DONOTCACHE, &CfgParser::powerSavePolicy, 6},
        {TOKEN_NONE, &CfgParser::powerSavePolicy, 0xFE},
    };
    for (const WordSetting& word : kWords) {
        if (word.token == token) {
            return &word;
        }
    }
    return nullptr;
}

CfgParser::CfgParser(u16 commandId)
    : LegacyParser(commandId), raidLevel(NOT_GIVEN), readPolicy(NOT_GIVEN), writePolicy(NOT_GIVEN),
      ioPolicy(NOT_GIVEN), cachedBadBbu(NOT_GIVEN), stripSize(STRIP_NOT_GIVEN), afterLd(NOT_GIVEN),
      encryptionType(0), powerSavePolicy(POWER_SAVE_NOT_GIVEN), sizes(4), spans(nullptr), hotSpares(4),
      nextListIsHotSpares(0), cache(0), force(0), enablePi(0) {
    registerMember(TOKEN_AFTERLD, this, &CfgParser::handleNumberOption);
    for (u16 token : {TOKEN_WT, TOKEN_WB, TOKEN_RA, TOKEN_RAN, TOKEN_CIO, TOKEN_DIO, TOKEN_CACHE_BADBBU,
                      TOKEN_CACHE_BADBBU_NO}) {
        registerMember(token, this, &CfgParser::handleWord);
    }
    registerMember(TOKEN_STRPSZ, this, &CfgParser::handleNumberOption);
    registerMember(TOKEN_RAID, this, &CfgParser::handleNumberOption);
    registerMember(TOKEN_SIZE, this, &CfgParser::handleSize);
    registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &CfgParser::handleDriveList);
    for (u16 token : {TOKEN_FDE, TOKEN_CTRLBASED, TOKEN_SECURE, TOKEN_DEFAULT, TOKEN_AUTO, TOKEN_MAX,
                      TOKEN_DONOTCACHE, TOKEN_NONE}) {
        registerMember(token, this, &CfgParser::handleWord);
    }
    registerMember(TOKEN_CACHE, this, &CfgParser::handleCache);
}

CfgParser::~CfgParser() {
    for (u32 i = 0; i < sizes.size(); ++i) {
        delete sizes.get(i);
    }
    deleteSpanList(spans);
    spans = nullptr;
    for (u32 i = 0; i < hotSpares.size(); ++i) {
        delete hotSpares.get(i);
    }
}

ArrayList<ParsedObject*>* CfgParser::buildAddObjects() {
    return buildPerAdapter<CfgAddParsedObject>(raidLevel, force, enablePi, readPolicy, writePolicy, ioPolicy,
                                               cachedBadBbu, stripSize, &sizes, spans, &hotSpares,
                                               encryptionType, powerSavePolicy, cache, afterLd);
}

int CfgParser::takeOptionNumber(List<Token*>* tokens, unsigned char position, u16 optionId, u32 largest,
                                u32* value) {
    if (consumeToken(tokens, position, optionId) != 0) {
        return -1;
    }
    Token* number = tokenAt(tokens, u32(position) + 1);
    if (!number || number->getId() != TOKEN_NUMBER) {
        return -1;
    }
    number->setProcessed(1);
    TokenValueInt* content = dynamic_cast<TokenValueInt*>(number->getValue());
    if (!content || content->getValue() < 0 || static_cast<u32>(content->getValue()) > largest) {
        return -1;
    }
    *value = static_cast<u32>(content->getValue());
    return 0;
}

int CfgParser::handleWord(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    const WordSetting* word = token ? findWord(token->getId()) : nullptr;
    if (!word) {
        return -1;
    }
    this->*(word->field) = word->value;
    token->setProcessed(1);
    return 0;
}

int CfgParser::handleNumberOption(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    if (id != TOKEN_AFTERLD && id != TOKEN_STRPSZ && id != TOKEN_RAID) {
        return -1;
    }
    u32 value = 0;
    const u32 largest = id == TOKEN_STRPSZ ? kLargestWord : kLargestByte;
    if (takeOptionNumber(tokens, position, id, largest, &value) != 0) {
        return -1;
    }
    if (id == TOKEN_STRPSZ) {
        stripSize = static_cast<u16>(value);
    } else {
        (id == TOKEN_RAID ? raidLevel : afterLd) = static_cast<u8>(value);
    }
    return 0;
}

int CfgParser::handleSize(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_SIZE) != 0) {
        return -1;
    }
    Token* number = tokenAt(tokens, u32(position) + 1);
    if (!number || (number->getId() != TOKEN_NUMBER && number->getId() != TOKEN_DEC_NUMBER)) {
        return -1;
    }
    number->setProcessed(1);
    u64 whole = 0;
    u32 thousandths = 0;
    bool hasFraction = number->getId() == TOKEN_DEC_NUMBER;
    if (hasFraction) {
        TokenValueStr* text = dynamic_cast<TokenValueStr*>(number->getValue());
        parseSizeText(text ? text->getString().c_str() : "", &whole, &thousandths);
    } else {
        TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
        if (!value) {
            return -1;
        }
        whole = static_cast<u64>(static_cast<i64>(value->getValue()));
    }
    Token* unitToken = tokenAt(tokens, u32(position) + 2);
    if (!unitToken) {
        return -1;
    }
    // A token that is no unit word is left for its own handler.
    u16 unitId = unitToken->getId();
    u16 unit = unitId == TOKEN_SZ_GB ? SIZE_UNIT_GB : unitId == TOKEN_SZ_TB ? SIZE_UNIT_TB : SIZE_UNIT_MB;
    if (unitId == TOKEN_SZ_MB || unitId == TOKEN_SZ_GB || unitId == TOKEN_SZ_TB) {
        unitToken->setProcessed(1);
    }
    u64 blocks = 0;
    sizeToBlocks(unit, whole, thousandths, hasFraction, &blocks);
    sizes.add(new unsigned long long(blocks));
    return 0;
}

int CfgParser::handleDriveList(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (!token || token->getId() != TOKEN_CHANNEL_TARGET_LIST) {
        return -1;
    }
    if (!spans) {
        spans = new SpanList(4);
    }
    TokenValueStr* value = dynamic_cast<TokenValueStr*>(token->getValue());
    if (!value) {
        return -1;
    }
    std::string text = value->getString();
    PdIdList* drives = new PdIdList(4);
    char* rest = nullptr;
    for (char* item = strtok_r(&text[0], ",", &rest); item; item = strtok_r(nullptr, ",", &rest)) {
        u16 enclosure = 0;
        u8 slot = 0;
        if (ParserUtil::parseEnclSlot(item, &enclosure, &slot) != 0) {
            deletePdIdList(drives);
            return -1;
        }
        (nextListIsHotSpares ? static_cast<PdIdList&>(hotSpares) : *drives)
            .add(new PdIdListObject(enclosure, slot, -1, -1));
    }
    if (nextListIsHotSpares) {
        nextListIsHotSpares = 0;
        delete drives;
    } else {
        spans->add(drives);
    }
    token->setProcessed(1);
    return 0;
}

int CfgParser::handleCache(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    if (token) {
        token->setProcessed(1);
    }
    cache = 1;
    return 0;
}

int CfgParser::handleFlag(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    if (id != TOKEN_ENBLPI && id != TOKEN_FORCE) {
        return -1;
    }
    (id == TOKEN_FORCE ? force : enablePi) = 1;
    token->setProcessed(1);
    return 0;
}
