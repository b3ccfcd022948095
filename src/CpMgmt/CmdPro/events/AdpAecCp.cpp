// -AdpAEC: advanced event capture: start, stop, disable, capture mode, filter masks, the settings.
// The log lines keep this file's former name.
#define ARCO_LOG_SOURCE "AdAECCp.cpp"
#include "CpMgmt/CmdPro/events/AdpAecCp.h"

#include <string>
#include <vector>

#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/FileIO.h"
#include "core/IdList.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "parsers/events/AdAECPo.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/blocks/EventBlocks.h"

namespace {

// What a successful control action prints.
const char* doneText(u8 action) {
    switch (action) {
    case AdAECPo::ACTION_START:
        return "Advanced Event Capture is started.\n";
    case AdAECPo::ACTION_STOP:
        return "Advanced Event Capture is stopped.\n";
    case AdAECPo::ACTION_DISABLE:
        return "Advanced Event Capture is disabled.\n";
    case AdAECPo::ACTION_CAPTURE_MODE:
        return "Advanced Event Capture mode is set.\n";
    case AdAECPo::ACTION_FILTER:
        return "Advanced Event Capture filter mask is set. \n";
    case AdAECPo::ACTION_CLEAR:
        return "Advanced Event Capture mode filter mask is cleared. \n";
    default:
        return nullptr;
    }
}

int control(Adapter* adapter, const AdAECPo* po) {
    switch (po->getAction()) {
    case AdAECPo::ACTION_START:
        return adapter->startAec(po->getNumEvents());
    case AdAECPo::ACTION_STOP:
        return adapter->stopAec();
    case AdAECPo::ACTION_DISABLE:
        return adapter->disableAec();
    case AdAECPo::ACTION_CAPTURE_MODE:
        return adapter->setAecMode(po->getCaptureMode());
    case AdAECPo::ACTION_FILTER:
        return adapter->setAecFilterMask(static_cast<i32>(po->getFilterMask()), po->getGroup());
    case AdAECPo::ACTION_CLEAR:
        return adapter->clearAecFilterMask(static_cast<i32>(po->getFilterMask()), po->getGroup());
    default:
        return 0;
    }
}

} // namespace

int AdpAecCp::copySegments(Adapter* adapter, const AdAECPo* po) {
    const std::string name = po->getFileName();
    FileIO* io = FileIO::getInstance();
    OutputFile out;
    FileHandle* file = out.open(name, true);
    if (file == nullptr) {
        ARCO_APP_LOG_BY_ID(LOG_MOD_COMMAND_TOOL, LOG_ERROR, LOG_STR_FILE_OPEN_FAILED, name.c_str());
        return -1;
    }
    AecSettingsBlock settings;
    // An unread settings block would give an empty file that looks like no capture.
    if (adapter->getAecSettings(&settings) != 0) {
        return -1;
    }
    std::vector<u8> segment(kAecSegmentBytes, 0);
    bool written = true;
    for (u32 i = 0; i < settings.segments && written; ++i) {
        std::fill(segment.begin(), segment.end(), 0);
        u32 size = 0;
        int status = adapter->getAecEvents(segment.data(), static_cast<u8>(i), &size);
        if (status == kAecStatusRunning) {
            printMessage(MSG_TEXT, "Advanced Event Capture is not stopped.");
            printMessage(MSG_NEWLINE);
        }
        if (status != 0) {
            return -1;
        }
        written = io->write(segment.data(), 1, segment.size(), file) == segment.size();
    }
    if (out.finish(written) != 0) {
        printMessage(MSG_FILE_WRITE_FAILED);
        return -1;
    }
    printMessage(MSG_TEXT, "Events are captured in the file ");
    printMessage(MSG_TEXT, name.c_str());
    printMessage(MSG_NEWLINE);
    return 0;
}

int AdpAecCp::showSettings(Adapter* adapter) {
    AecSettingsBlock settings;
    if (adapter->getAecSettings(&settings) != 0) {
        return -1;
    }
    printMessage(MSG_TEXT, "Advanced Event Capture Settings: \n\n");
    printMessage(MSG_AEC_ENABLED, settings.enabled ? "Yes" : "No");
    printMessage(MSG_AEC_STATE, settings.running ? "Started" : "Stopped");
    printMessage(MSG_AEC_MODE, settings.mode ? "Full" : "Continuous");
    printMessage(MSG_AEC_NUM_EVENTS, int(settings.numEvents));
    printMessage(MSG_AEC_CAPTURED, int(settings.captured));
    printMessage(MSG_AEC_SEGMENTS, int(settings.segments));
    printMessage(MSG_AEC_HOST_MASK, int(settings.hostMask));
    printMessage(MSG_AEC_FIRMWARE_MASK, int(settings.firmwareMask));
    return 0;
}

int AdpAecCp::process(CpController* unit, ParsedObject* parsed) {
    AdAECPo* po = parsedAs<AdAECPo>(parsed, unit, "AdAECPo *");
    if (!po) {
        return -1;
    }
    RaidManager* manager = requireRaidManager(unit);
    if (manager == nullptr) {
        return -1;
    }
    manager->refresh();
    Adapter* adapter = requireAdapter(unit);
    if (adapter == nullptr) {
        return -1;
    }
    switch (po->getAction()) {
    case AdAECPo::ACTION_GET:
        return copySegments(adapter, po);
    case AdAECPo::ACTION_SHOW:
        return showSettings(adapter);
    default:
        break;
    }
    if (control(adapter, po) != 0) {
        return -1;
    }
    if (const char* text = doneText(po->getAction())) {
        printMessage(MSG_TEXT, text);
    }
    return 0;
}

LEGACY_CP_REGISTRATION(AdpAecCp, TOKEN_ADPAEC);
