// -PdReplaceMissing -PhysDrv[E0:S0] -ArrayA -RowB -aN: one PdReplaceMissingParsedObject.
#include "parsers/drives/PdReplaceMissingParser.h"

#include "cmdline/ParserFactory.h"
#include "core/IdList.h"
#include "parsers/drives/PdReplaceMissingParsedObject.h"

PdReplaceMissingParser::PdReplaceMissingParser(u16 commandId) : PdInfoParser(commandId), array(0), row(0) {
    registerMember(TOKEN_ARRAY, this, &PdReplaceMissingParser::handleArrayRow);
    registerMember(TOKEN_ROWNUM, this, &PdReplaceMissingParser::handleArrayRow);
}

int PdReplaceMissingParser::handleArrayRow(List<Token*>* tokens, unsigned char position) {
    Token* option = tokenAt(tokens, position);
    if (option == nullptr || (option->getId() != TOKEN_ARRAY && option->getId() != TOKEN_ROWNUM)) {
        return -1;
    }
    option->setProcessed(1);
    Token* number = tokenAt(tokens, u32(position) + 1);
    TokenValueInt* value = number && number->getId() == TOKEN_NUMBER ? dynamic_cast<TokenValueInt*>(number->getValue())
                                                                     : nullptr;
    if (value == nullptr) {
        return -1;
    }
    number->setProcessed(1);
    // The whole number counts: -Array 256 is no array 0.
    const bool isArray = option->getId() == TOKEN_ARRAY;
    const i32 n = value->getValue();
    if (n < 0 || n > (isArray ? MAX_ARRAY : MAX_ROW)) {
        return -1;
    }
    (isArray ? array : row) = u8(n);
    return 0;
}

ArrayList<ParsedObject*>* PdReplaceMissingParser::parse(List<Token*>* tokens) {
    return parseSharing<PdReplaceMissingParsedObject>(tokens, array, row);
}

ArrayList<unsigned short>* PdReplaceMissingParser::getTokens() {
    return newIdList({TOKEN_PDREPLACEMISSING}, 1);
}

static ParserFactoryRegistration<PdReplaceMissingParser> registration;
