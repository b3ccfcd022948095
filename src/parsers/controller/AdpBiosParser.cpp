// -AdpBIOS: one parsed object per adapter entry, carrying the action word.
#include "parsers/controller/AdpBiosParser.h"

#include "cmdline/ParserFactory.h"

// Supplies ActionWordParser with the command word and the accepted actions, and leaves the parsing
// itself to that base class. Each pair joins a token id to its option word, so another action is
// added as one more pair.
AdpBiosParser::AdpBiosParser(u16 commandId)
    : ActionWordParser<AdpBiosParsedObject>(commandId, "AdpBIOS",
                                            {{TOKEN_ENABLE, "Enbl"},
                                             {TOKEN_DISABLE, "Dsbl"},
                                             {TOKEN_DISPLAY, "Dsply"},
                                             {TOKEN_STOPONERROR, "SOE"},
                                             {TOKEN_BYPASSERROR, "BE"},
                                             {TOKEN_ENBLAUTOSELECTBOOTLD, "EnblAutoSelectBootLd"},
                                             {TOKEN_DSBLAUTOSELECTBOOTLD, "DsblAutoSelectBootLd"}}) {}

static ParserFactoryRegistration<AdpBiosParser> registration;
