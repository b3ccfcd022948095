// -PDInstantSecureErase: one PdReprovisionParsedObject per adapter entry with the command word typed.
#include "parsers/security/PdReprovisionParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"

PdReprovisionParser::PdReprovisionParser(u16 commandId) : SharedPdListParser(commandId), force(0) {
    registerMember(TOKEN_FORCE, this, &PdReprovisionParser::handleForce);
}

int PdReprovisionParser::handleForce(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_FORCE) != 0) {
        return -1;
    }
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdReprovisionParser::parse(List<Token*>* tokens) {
    return parseSharing<PdReprovisionParsedObject>(tokens, force);
}

ArrayList<unsigned short>* PdReprovisionParser::getTokens() {
    return newIdList({TOKEN_PDINSTANTSECUREERASE, TOKEN_PDREPROVISION}, 2);
}

static ParserFactoryRegistration<PdReprovisionParser> registration;
