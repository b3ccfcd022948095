// The base of the parsers that name logical drives: "-L" with numbers and "-LALL".
#pragma once

#include "core/Selectors.h"
#include "parsers/LegacyParser.h"
#include "parsers/SelectionList.h"

class LdObjectsParser : public LegacyParser {
public:
    ~LdObjectsParser() override {}

    int handleLogicalDrive(List<Token*>* tokens, unsigned char position);
    int handleAllLogicalDrives(List<Token*>* tokens, unsigned char position);
    SelectionList& getLdList() { return ldList; }

protected:
    explicit LdObjectsParser(u16 commandId);

    // The logical drives named, in the order given.
    SelectionList ldList;
};
