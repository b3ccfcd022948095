// -AdpSetVerify: compares a controller's factory settings with a file of expected values.
#include "CpMgmt/CmdPro/controller/AdpSetVerifyCp.h"

#include <cstring>

#include "CpMgmt/CpFactory.h"
#include "CpMgmt/OemManager.h"
#include "CpMgmt/SettingsFile.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "parsers/controller/AdpSetVerifyPo.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"

namespace {

struct PciKey {
    const char* key;
    u16 PciIdsBlock::*field;
    const char* text;
};

struct RecordKey {
    const char* key;
    u8 OemRecordBlock::*field;
    const char* text;
};

const char* const kIgnoredKeys[] = {
#define VERIFY_IGNORED(key) #key,
#include "CpMgmt/CmdPro/controller/AdpSetVerifyKeys.def"
};

const PciKey kPciKeys[] = {
#define VERIFY_PCI(key, field, text) {#key, &PciIdsBlock::field, text},
#include "CpMgmt/CmdPro/controller/AdpSetVerifyKeys.def"
};

const RecordKey kRecordKeys[] = {
#define VERIFY_RECORD(key, field, text) {#key, &OemRecordBlock::field, text},
#include "CpMgmt/CmdPro/controller/AdpSetVerifyKeys.def"
};

AdpSetVerifyCp::Check differsIf(bool differs, const char* text, const char** out) {
    *out = text;
    return differs ? AdpSetVerifyCp::Check::DIFFERS : AdpSetVerifyCp::Check::SAME;
}

} // namespace

AdpSetVerifyCp::AdpSetVerifyCp() {
    memset(&defaults, 0, sizeof defaults);
    memset(&pci, 0, sizeof pci);
    memset(&record, 0, sizeof record);
}

AdpSetVerifyCp::Check AdpSetVerifyCp::compareSetting(const char* key, const char* value, u8 limit,
                                                     const char** text) const {
    *text = nullptr;
    for (const char* ignored : kIgnoredKeys) {
        if (strcmp(key, ignored) == 0) {
            return Check::SAME;
        }
    }
    if (strcmp(key, "OEM") == 0) {
        return differsIf(OemManager::getOemId(value) != record.mode, "OEM", text);
    }
    for (const PciKey& row : kPciKeys) {
        if (strcmp(key, row.key) == 0) {
            return differsIf(u16(hexToU64(value)) != pci.*row.field, row.text, text);
        }
    }
    // The whole number is compared, so a value beyond a field always differs.
    const i64 number = settings::decimalValue(value);
    for (const RecordKey& row : kRecordKeys) {
        if (strcmp(key, row.key) == 0) {
            return differsIf(number != i64(record.*row.field), row.text, text);
        }
    }
    const settings::MfcKey* row = settings::findMfcKey(key, limit);
    if (!row) {
        return Check::UNKNOWN_KEY;
    }
    return differsIf(number != i64(settings::fieldValue(defaults, *row)), row->verifyText, text);
}

int AdpSetVerifyCp::compareSettingsFile(AdpSetVerifyPo* po, u8 limit) {
    settings::KeyValueFile file(po->getFileName());
    if (!file.isOpen()) {
        return -1;
    }
    printMessage(MSG_TEXT, "\nDifferences Found:\n");
    bool found = false;
    char* key = nullptr;
    char* value = nullptr;
    while (file.next(true, &key, &value)) {
        const char* text = nullptr;
        Check check = compareSetting(key, value, limit, &text);
        if (check == Check::DIFFERS) {
            printMessage(MSG_TEXT, text);
            printMessage(MSG_NEWLINE);
            found = true;
        } else if (check == Check::UNKNOWN_KEY) {
            printMessage(MSG_INVALID_KEY, key);
            ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsWrite, 0);
        }
    }
    if (found) {
        return -1;
    }
    printMessage(MSG_TEXT, "None\n");
    return 0;
}

int AdpSetVerifyCp::process(CpController* unit, ParsedObject* parsed) {
    ARCO_APP_LOG_START();
    AdpSetVerifyPo* po = parsedAs<AdpSetVerifyPo>(parsed, unit, "AdpSetVerifyPo *");
    if (!po) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    int status = adapter->readOemRecord(&record);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read MFC feature data from adapter\n");
        return status;
    }
    status = adapter->readMfcDefaults(&defaults);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read MFC default data from adapter\n");
        return status;
    }
    const u8 limit = settings::extendedLimit(defaults);
    status = adapter->readPciIds(&pci);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to read PCI data from adapter\n");
        return status;
    }
    printMessage(MSG_ADAPTER_TITLE, int(unitControllerNumber(unit)));
    return compareSettingsFile(po, limit);
}

LEGACY_CP_REGISTRATION(AdpSetVerifyCp, TOKEN_ADPSETVERIFY);
