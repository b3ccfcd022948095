// -Version: one parsed object per adapter entry, carrying the component word.
#include "parsers/help/CliVersionParser.h"

#include "cmdline/ParserFactory.h"

u8 CliVersionPo::getComponent() const {
    switch (getAction()) {
    case TOKEN_CTRL:
        return CTRL;
    case TOKEN_CLI:
        return CLI;
    case TOKEN_UEFI:
        return UEFI;
    case TOKEN_DRIVER:
        return DRIVER;
    case TOKEN_PD:
        return PD;
    default:
        return NONE;
    }
}

CliVersionParser::CliVersionParser(u16 commandId)
    : ActionWordParser<CliVersionPo>(commandId, "Version",
                                     {{TOKEN_CTRL, "ctrl"},
                                      {TOKEN_CLI, "cli"},
                                      {TOKEN_DRIVER, "driver"},
                                      {TOKEN_PD, "pd"},
                                      {TOKEN_UEFI, "uEfi"}}) {}

static ParserFactoryRegistration<CliVersionParser> registration;
