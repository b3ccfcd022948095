// -AdpSettings: programs the manufacturing defaults from a settings file.
#include "CpMgmt/CmdPro/controller/AdpSettingsCvnCp.h"

#include <cstring>

#include "CpMgmt/CpFactory.h"
#include "CpMgmt/SettingsFile.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "parsers/controller/AdpSettingsPo.h"
#include "raid/Adapter.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlInfoBlock.h"

namespace {

// The only OEM mode whose controllers take a settings file.
const u32 kSettingsOemMode = 8;
const int kInvalidValueResult = 3;
const u32 kSpinDownMinimum = 30;
const u32 kSpinDownMaximum = 65535;
const u32 kZcrLow = 16;
const u32 kZcrHigh = 31;

// Keys read and not used.
const char* const kIgnoredHexKeys[] = {"SUBVENDORID", "SUBDEVICEID", "SUBOEM"};

bool inRange(i64 value, u32 low, u32 high) {
    return value >= i64(low) && value <= i64(high);
}

bool accepted(const settings::MfcKey& key, i64 value, u8 minStrip, u8 maxStrip) {
    switch (key.accept) {
    case settings::Accept::ANY:
        return true;
    case settings::Accept::RANGE:
        return inRange(value, key.low, key.high);
    case settings::Accept::ZCR:
        return inRange(value, 0, 1) || inRange(value, kZcrLow, kZcrHigh);
    case settings::Accept::STRIP:
        return inRange(value, minStrip, maxStrip);
    case settings::Accept::SPINDOWN:
        return value == 0 || inRange(value, kSpinDownMinimum, kSpinDownMaximum);
    case settings::Accept::NONE:
        break;
    }
    return false;
}

} // namespace

AdpSettingsCvnCp::AdpSettingsCvnCp() {
    memset(&defaults, 0, sizeof defaults);
}

AdpSettingsCvnCp::Setting AdpSettingsCvnCp::applySetting(MfcDefaultsBlock* block, const char* key,
                                                         const char* value, u8 minStrip, u8 maxStrip) {
    if (!block || !key || !value) {
        return Setting::UNKNOWN_KEY;
    }
    if (strcmp(key, "SASADDRESS") == 0) {
        u64 address = 0;
        if (settings::parseSasAddress(value, &address) != 0) {
            return Setting::INVALID_VALUE;
        }
        block->sasAddress = address;
        return Setting::STORED;
    }
    if (strcmp(key, "OEM") == 0) {
        printMessage(MSG_TEXT, "OEM =");
        printMessage(MSG_TEXT, value);
        printMessage(MSG_NEWLINE);
        return Setting::STORED;
    }
    for (const char* ignored : kIgnoredHexKeys) {
        if (strcmp(key, ignored) == 0) {
            return Setting::STORED;
        }
    }
    const settings::MfcKey* row = settings::findMfcKey(key, settings::extendedLimit(*block));
    if (!row || row->accept == settings::Accept::NONE) {
        return Setting::UNKNOWN_KEY;
    }
    const i64 number = settings::decimalValue(value);
    if (!accepted(*row, number, minStrip, maxStrip)) {
        return Setting::INVALID_VALUE;
    }
    // A spin-down time of 0 leaves the field as it was.
    if (!(row->accept == settings::Accept::SPINDOWN && number == 0)) {
        settings::storeField(block, *row, static_cast<u32>(number));
    }
    return Setting::STORED;
}

int AdpSettingsCvnCp::applySettingsFile(Adapter* adapter, AdpSettingsPo* po) {
    int status = adapter->readMfcDefaults(&defaults);
    if (status != 0) {
        printMessage(MSG_TEXT, "\nFailed to get current setting on the adapter\n");
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsRead, status);
        return status;
    }
    CtrlInfoBlock info;
    status = adapter->getControllerInfo(&info);
    if (status != 0) {
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpCtrlInfoRead, status);
        return status;
    }
    settings::KeyValueFile file(po->getFileName());
    if (!file.isOpen()) {
        return -1;
    }
    char* key = nullptr;
    char* value = nullptr;
    while (file.next(false, &key, &value)) {
        Setting done = applySetting(&defaults, key, value, info.minStripSize, info.maxStripSize);
        if (done == Setting::INVALID_VALUE) {
            printMessage(MSG_INVALID_KEY_VALUE, key);
            return kInvalidValueResult;
        }
        if (done == Setting::UNKNOWN_KEY) {
            // The other keys are still programmed; this one is not.
            printMessage(MSG_INVALID_KEY, key);
            ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsWrite, 0);
            noteRefusedChange();
        }
    }
    status = adapter->writeMfcDefaults(&defaults);
    if (status != 0) {
        // No key is to blame for a refused write.
        printMessage(MSG_INVALID_KEY_VALUE, "");
        ARCO_APP_LOG_BY_ID(3, 3, LOG_STR_ZED_ERROR, kOpMfcDefaultsWrite, status);
    }
    return status;
}

int AdpSettingsCvnCp::process(CpController* unit, ParsedObject* parsed) {
    ARCO_APP_LOG_START();
    AdpSettingsPo* po = parsedAs<AdpSettingsPo>(parsed, unit, "AdpSettingsPo *");
    if (!po) {
        return -1;
    }
    Adapter* adapter = requireAdapter(unit);
    if (!adapter) {
        return -1;
    }
    u32 mode = 0;
    if (adapter->getOemMode(&mode) != 0 || mode != kSettingsOemMode ||
        po->getOperation() != AdpSettingsPo::OPERATION_READ) {
        return -1;
    }
    return applySettingsFile(adapter, po);
}

LEGACY_CP_REGISTRATION(AdpSettingsCvnCp, TOKEN_ADPSETTINGS);
