// The commands that take only a logical-drive list and an adapter list: -LDBBMClr, -getLdExpansionInfo.
#include "parsers/vds/LdListParsers.h"

#include "cmdline/ParserFactory.h"

template <> const char* LdBBMClearParser::keyword() {
    return "LDBBMClr";
}
template <> const char* LdExpansionInfoParser::keyword() {
    return "getLdExpansionInfo";
}
template <> const char* LdBbtEntriesParser::keyword() {
    return "GetBbtEntries";
}
template <> const char* LdMakeSecureParser::keyword() {
    return "LDMakeSecure";
}

static ParserFactoryRegistration<LdBBMClearParser> bbmClearRegistration;
static ParserFactoryRegistration<LdExpansionInfoParser> expansionInfoRegistration;
static ParserFactoryRegistration<LdBbtEntriesParser> bbtEntriesRegistration;
static ParserFactoryRegistration<LdMakeSecureParser> makeSecureRegistration;
