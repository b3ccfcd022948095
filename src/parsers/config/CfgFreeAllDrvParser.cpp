// -CfgAllFreeDrv: a configuration from all unconfigured drives; one CfgAutoParsedObject per adapter entry.
#include "parsers/config/CfgFreeAllDrvParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/AdapterOnlyParser.h"

namespace {

// A single-digit level over several spans names its spanned form (1 with two spans is 10).
const u8 kLastPlainLevel = 9;
const u8 kSpannedFactor = 10;

} // namespace

CfgFreeAllDrvParser::CfgFreeAllDrvParser(u16 commandId)
    : CfgParser(commandId), enclAffinity(0), dedicated(0), revertible(1), sataOnly(0), spanCount(1),
      hspCount(0) {
    registerMember(TOKEN_SPAN_COUNT, this, &CfgFreeAllDrvParser::handleCount);
    registerMember(TOKEN_SATAONLY, this, &CfgFreeAllDrvParser::handleSwitch);
    registerMember(TOKEN_HSP_COUNT, this, &CfgFreeAllDrvParser::handleCount);
    for (u16 token : {TOKEN_HSP_TYPE, TOKEN_ENCL_AFFINITY, TOKEN_NONREVERTIBLE, TOKEN_DEDICATED}) {
        registerMember(token, this, &CfgFreeAllDrvParser::handleSwitch);
    }
    registerMember<CfgParser>(TOKEN_ENBLPI, this, &CfgParser::handleFlag);
}

ArrayList<unsigned short>* CfgFreeAllDrvParser::getTokens() {
    return singleTokenList(TOKEN_ADPCFGALLFREEDRV);
}

// -SpanCount and -HspCount; a span count of 0 fails, as no drive count can be shared among no spans.
int CfgFreeAllDrvParser::handleCount(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    if (id != TOKEN_SPAN_COUNT && id != TOKEN_HSP_COUNT) {
        return -1;
    }
    u32 value = 0;
    if (takeOptionNumber(tokens, position, id, kLargestByte, &value) != 0) {
        return -1;
    }
    if (id == TOKEN_HSP_COUNT) {
        hspCount = static_cast<u8>(value);
        return 0;
    }
    spanCount = static_cast<u8>(value);
    return spanCount == 0 ? -1 : 0;
}

// The flag words: -SATAOnly, -EnclAffinity, -nonRevertible, -Dedicated; -HspType only introduces them.
int CfgFreeAllDrvParser::handleSwitch(List<Token*>* tokens, unsigned char position) {
    Token* token = tokenAt(tokens, position);
    u16 id = token ? token->getId() : 0;
    switch (id) {
    case TOKEN_SATAONLY:
        sataOnly = 1;
        break;
    case TOKEN_ENCL_AFFINITY:
        enclAffinity = 1;
        break;
    case TOKEN_NONREVERTIBLE:
        revertible = 0;
        break;
    case TOKEN_DEDICATED:
        dedicated = 1;
        break;
    case TOKEN_HSP_TYPE:
        break;
    default:
        return -1;
    }
    token->setProcessed(1);
    return 0;
}

ArrayList<ParsedObject*>* CfgFreeAllDrvParser::parse(List<Token*>* tokens) {
    if (parseTokens(tokens) != 0) {
        return nullptr;
    }
    u8 level = raidLevel;
    if (spanCount > 1 && level <= kLastPlainLevel) {
        level = static_cast<u8>(level * kSpannedFactor);
    }
    return buildPerAdapter<CfgAutoParsedObject>(
        level, readPolicy, writePolicy, ioPolicy, cachedBadBbu, stripSize, sataOnly, spanCount, hspCount,
        dedicated, enclAffinity, revertible, encryptionType, powerSavePolicy, enablePi, cache);
}

static ParserFactoryRegistration<CfgFreeAllDrvParser> registration;
