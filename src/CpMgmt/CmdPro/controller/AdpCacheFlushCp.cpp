// -AdpCacheFlush: writes the controller cache and the drive caches to the media.
#include "CpMgmt/CmdPro/controller/AdpCacheFlushCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "raid/Adapter.h"

int AdpCacheFlushCp::process(CpController* unit, ParsedObject*) {
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    const int number = unitControllerNumber(unit);
    if (adapter->flushCache() != 0) {
        printMessage(MSG_CACHE_FLUSH_FAILED, number);
        return -1;
    }
    printMessage(MSG_CACHE_FLUSH_DONE, number);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpCacheFlushCp, TOKEN_ADPCACHEFLUSH);
