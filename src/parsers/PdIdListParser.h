// The part of the legacy drive parsers whose objects copy a -PhysDrv[E0:S0,...] list of PdIdListObject:
// the list, kept by the parser, and the handlers of the list token and the -PhysDrv word.
#pragma once

#include "parsers/LegacyParser.h"
#include "parsers/PdIdListObject.h"

class PdIdListParser : public LegacyParser {
public:
    ~PdIdListParser() override { deletePdIdList(drives); }

    // Appends the drives of the list token: 0, or -1 for a token without a drive list.
    int handleDriveList(List<Token*>* tokens, unsigned char position) {
        return appendPdIdList(tokenAt(tokens, position), drives);
    }
    int handlePhysDrv(List<Token*>* tokens, unsigned char position) {
        return consumeToken(tokens, position, TOKEN_PHYSDRV);
    }

protected:
    explicit PdIdListParser(u16 commandId)
        : LegacyParser(commandId), drives(new ArrayList<PdIdListObject*>(4)) {
        registerMember(TOKEN_CHANNEL_TARGET_LIST, this, &PdIdListParser::handleDriveList);
        registerMember(TOKEN_PHYSDRV, this, &PdIdListParser::handlePhysDrv);
    }

    ArrayList<PdIdListObject*>* drives; // owned
};
