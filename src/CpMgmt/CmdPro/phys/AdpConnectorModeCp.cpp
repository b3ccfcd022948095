// -AdpGetConnectorMode and -AdpSetConnectorMode: the internal, external or automatic mode of connectors.
#include "CpMgmt/CmdPro/phys/AdpConnectorModeCp.h"

#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/phys/MuxModeParser.h"
#include "raid/Adapter.h"

namespace {

// The mode words with the connector modes they set, and each mode's text.
const struct {
    u16 word;
    u8 mode;
    const char* text;
} kModes[] = {
    {TOKEN_MUXINTERNAL, 1, "Internal"},
    {TOKEN_MUXEXTERNAL, 2, "External"},
    {TOKEN_MUXAUTO, 3, "Auto"},
};

u8 modeOfWord(u16 word) {
    for (const auto& m : kModes) {
        if (m.word == word) {
            return m.mode;
        }
    }
    return 0;
}

} // namespace

const char* AdpConnectorModeCp::getModeText(u8 mode) {
    for (const auto& m : kModes) {
        if (m.mode == mode) {
            return m.text;
        }
    }
    return "Unknown";
}

int AdpConnectorModeCp::process(CpController* unit, ParsedObject* parsed) {
    const int number = int(unitControllerNumber(unit));
    MuxModeParsedObject* po = parsedAs<MuxModeParsedObject>(parsed, unit, "MuxModeParsedObject");
    Adapter* adapter = po ? requireRefreshedAdapter(unit) : nullptr;
    if (adapter == nullptr) {
        return -1;
    }
    u8 count = 0;
    int status = adapter->getConnectorCount(&count);
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, number);
        return status;
    }
    if (count == 0) {
        printMessage(MSG_NO_CONNECTOR, number);
        return -1;
    }
    printMessage(MSG_CONNECTOR_COUNT, number, int(count));
    ArrayList<u8> connectors(4);
    if (po->namesAllConnectors()) {
        for (u32 c = 0; c < count; ++c) {
            connectors.add(u8(c));
        }
    } else {
        for (u8 i = 0; i < po->getMuxCount(); ++i) {
            connectors.add(po->getMux(i));
        }
    }
    if (po->getCommandId() == TOKEN_MUXGETMODE) {
        return getModes(adapter, number, connectors);
    }
    return setModes(adapter, number, modeOfWord(po->getMode()), connectors);
}

int AdpConnectorModeCp::getModes(Adapter* adapter, int number, ArrayList<u8>& connectors) {
    for (u32 i = 0; i < connectors.size(); ++i) {
        const u8 connector = connectors.get(i);
        u8 mode = 0;
        const int status = adapter->getConnectorMode(&mode, connector);
        if (status != 0) {
            printMessage(MSG_CONNECTOR_MODE_GET_FAILED, number);
            return status;
        }
        printMessage(MSG_CONNECTOR_MODE, number, int(connector), getModeText(mode));
    }
    return 0;
}

int AdpConnectorModeCp::setModes(Adapter* adapter, int number, u8 mode, ArrayList<u8>& connectors) {
    int status = adapter->beginConnectorModeUpdate();
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, number);
        return status;
    }
    for (u32 i = 0; i < connectors.size(); ++i) {
        status = adapter->setConnectorMode(mode, connectors.get(i));
        if (status != 0) {
            printMessage(MSG_CONNECTOR_MODE_SET_FAILED, number);
            return status;
        }
    }
    status = adapter->endConnectorModeUpdate();
    if (status != 0) {
        printMessage(MSG_CONNECTOR_OPERATION_FAILED, number);
        return status;
    }
    printMessage(MSG_CONNECTOR_MODE_SET, number);
    printMessage(MSG_REBOOT_FOR_CHANGES);
    return 0;
}

LEGACY_CP_REGISTRATION(AdpConnectorModeCp, TOKEN_MUXGETMODE, TOKEN_MUXSETMODE);
