// -PDOffline, -PDMakeGood: one PdOffLineParsedObject per adapter entry, all sharing one drive list.
#include "parsers/drives/PdOffLnParser.h"

#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "core/IdList.h"
#include "parsers/drives/PdOffLineParsedObject.h"

PdDriveStateParser::PdDriveStateParser(u16 commandId, bool takesForce)
    : SharedPdListParser(commandId), force(0) {
    if (takesForce) {
        registerMember(TOKEN_FORCE, this, &PdDriveStateParser::handleForce);
    }
}

int PdDriveStateParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdDriveStateParser::parse(List<Token*>* tokens) {
    return parseSharing<PdOffLineParsedObject>(tokens, force);
}

ArrayList<unsigned short>* PdOffLnParser::getTokens() {
    return newIdList({TOKEN_PDOFFLINE}, 1);
}

ArrayList<unsigned short>* PdMakeGoodParser::getTokens() {
    return newIdList({TOKEN_PDMAKEGOOD}, 1);
}

ArrayList<unsigned short>* PdMakeSystemParser::getTokens() {
    return newIdList({TOKEN_PDMAKESYSTEM}, 1);
}

static ParserFactoryRegistration<PdOffLnParser> offlineRegistration;
static ParserFactoryRegistration<PdMakeGoodParser> makeGoodRegistration;
static ParserFactoryRegistration<PdMakeSystemParser> makeSystemRegistration;
