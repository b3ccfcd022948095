// -DpmStat -Dsply Lct|Hist|Ra|Ext [-PhysDrv[E:S]] | -Clear Lct|Hist|Ra|Ext -aN|-a0,1,2|-aALL: one
// DpmStatParsedObject per adapter entry, all sharing the drive list.
#pragma once

#include "parsers/SharedPdListParser.h"

class DpmStatParser : public SharedPdListParser {
public:
    explicit DpmStatParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleAction(List<Token*>* tokens, unsigned char position);
    int handleStatType(List<Token*>* tokens, unsigned char position);
    // The drive list, refused when it names more than one drive.
    int handleOneDrive(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new DpmStatParser(commandId); }

private:
    u16 action;
    u16 statType;
};
