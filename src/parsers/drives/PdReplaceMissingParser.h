// -PdReplaceMissing -PhysDrv[E0:S0] -ArrayA -RowB -aN: one PdReplaceMissingParsedObject.
#pragma once

#include "parsers/drives/PdInfoParser.h"

class PdReplaceMissingParser : public PdInfoParser {
public:
    enum : u8 { MAX_ARRAY = 127, MAX_ROW = 31 };

    explicit PdReplaceMissingParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // -Array N or -Row N; a number past its range refuses the line.
    int handleArrayRow(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdReplaceMissingParser(commandId); }

private:
    u8 array;
    u8 row;
};
