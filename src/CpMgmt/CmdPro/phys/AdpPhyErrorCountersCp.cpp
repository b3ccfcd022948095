// -PhyErrorCounters: the error counters of each phy of the controller, up to the first disabled phy.
#include "CpMgmt/CmdPro/phys/AdpPhyErrorCountersCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/CfgPageRequest.h"

namespace {

// Words 3 to 6 of the seven a counter read gives, with their lines.
const struct {
    u32 word;
    u32 message;
} kCounterLines[] = {
    {3, MSG_PHY_INVALID_DWORDS},
    {4, MSG_PHY_DISPARITY_ERRORS},
    {5, MSG_PHY_DWORD_SYNC_LOSSES},
    {6, MSG_PHY_RESET_PROBLEMS},
};

} // namespace

int AdpPhyErrorCountersCp::process(CpController* unit, ParsedObject*) {
    const int number = int(unitControllerNumber(unit));
    RaidManager* manager = nullptr;
    Adapter* adapter = requireRefreshedManager(unit, &manager) == 0 ? requireAdapter(unit) : nullptr;
    if (adapter == nullptr) {
        return -1;
    }
    u8 extended = 0;
    adapter->isPhyDisableSupported(&extended);
    u32 count = 0;
    int status = adapter->getPhyCount(&count);
    if (status != 0) {
        printMessage(MSG_PHY_COUNTERS_FAILED, number);
        return status;
    }
    printMessage(MSG_ADAPTER_TITLE, number);
    printMessage(MSG_SECTION_RULE);
    for (u32 phy = 0; phy < count; ++phy) {
        u8 disabled = 0;
        status = adapter->isPhyDisabled(phy, &disabled);
        if (status != 0) {
            printMessage(MSG_PHY_COUNTERS_FAILED, number);
            return status;
        }
        if (disabled) {
            printMessage(MSG_PHY_DISABLED, int(phy));
            return 0;
        }
        u32 words[kPhyCounterWords] = {0};
        status =
            extended ? adapter->getPhyErrorCountersExt(phy, words) : adapter->getPhyErrorCounters(phy, words);
        if (status != 0) {
            printMessage(MSG_PHY_COUNTERS_FAILED, number);
            return status;
        }
        printMessage(MSG_PHY_NUMBER, int(phy));
        for (const auto& line : kCounterLines) {
            printMessage(line.message, int(words[line.word]));
        }
        printMessage(MSG_NEWLINE);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(AdpPhyErrorCountersCp, TOKEN_PHYERRORCOUNTERS);
