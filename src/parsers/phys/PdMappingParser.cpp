// -DirectPdMapping: one parsed object per adapter entry, carrying the action word.
#include "parsers/phys/PdMappingParser.h"

#include "cmdline/ParserFactory.h"

PdMappingParser::PdMappingParser(u16 commandId)
    : ActionWordParser<PdMappingParsedObject>(
          commandId, "DirectPdmapping",
          {{TOKEN_DISPLAY, "Dsply"}, {TOKEN_ENABLE, "Enbl"}, {TOKEN_DISABLE, "Dsbl"}}) {}

static ParserFactoryRegistration<PdMappingParser> registration;
