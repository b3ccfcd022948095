// -AdpAutoRbld: one parsed object per adapter entry, carrying the action word.
#include "parsers/controller/AdpAutoRbldParser.h"

#include "cmdline/ParserFactory.h"

AdpAutoRbldParser::AdpAutoRbldParser(u16 commandId)
    : ActionWordParser<AdpAutoRbldParsedObject>(
          commandId, "AdpAutoRbld",
          {{TOKEN_ENABLE, "Enbl"}, {TOKEN_DISABLE, "Dsbl"}, {TOKEN_DISPLAY, "Dsply"}}) {}

static ParserFactoryRegistration<AdpAutoRbldParser> registration;
