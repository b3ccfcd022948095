// -v: the version banner, then for help the usage text or the page of the topic.
#include "CpMgmt/CmdPro/help/AppVersionCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "help/LegacyHelp.h"
#include "help/Version.h"
#include "parsers/help/AppVersionParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

const u8 kOemModeNone = 1;

// The OEM mode the unit's controller reports; kOemModeNone without a controller or an answer.
u8 readOemMode(CpController* unit) {
    RaidManager* manager = unit && unit->getController() ? unitRaidManager(unit) : nullptr;
    Adapter* adapter = nullptr;
    u32 mode = 0;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter || adapter->getOemMode(&mode) != 0) {
        return kOemModeNone;
    }
    return u8(mode);
}

bool isHelpCommand(u16 command) {
    return command == TOKEN_HELP || command == TOKEN_HELP_SHT || command == TOKEN_Q_MARK;
}

} // namespace

int AppVersionCp::process(CpController* unit, ParsedObject* parsed) {
    if (!parsed) {
        return -1;
    }
    oemMode = readOemMode(unit);
    const char* name = legacyCommandName(oemMode);
    printString(versionBanner(oemMode));
    if (!isHelpCommand(parsed->getCommandId())) {
        return 0;
    }
    AppVersionParsedObject* own = parsedAs<AppVersionParsedObject>(parsed);
    printLegacyHelpTopic(own ? own->getHelpTopic() : std::string(), name, oemMode);
    return 0;
}

ArrayList<unsigned short>* AppVersionCp::getTokens() {
    return newIdList({TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK});
}

CommandProcessor* AppVersionCp::create(unsigned short variant) {
    static ArrayList<unsigned short> variants(2);
    (void)isAcceptedVariant(variants, variant);
    return new AppVersionCp();
}

static CpRegistration<AppVersionCp> appVersionCpRegistration;
