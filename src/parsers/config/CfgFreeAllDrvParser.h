// -CfgAllFreeDrv: a configuration from all unconfigured drives; one CfgAutoParsedObject per adapter entry.
#pragma once

#include "parsers/config/CfgParser.h"

class CfgFreeAllDrvParser : public CfgParser {
public:
    explicit CfgFreeAllDrvParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleCount(List<Token*>* tokens, unsigned char position);
    int handleSwitch(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgFreeAllDrvParser(commandId); }

private:
    u8 enclAffinity;
    u8 dedicated;
    u8 revertible;
    u8 sataOnly;
    u8 spanCount;
    u8 hspCount;
};
