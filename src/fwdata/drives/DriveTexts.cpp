// Texts and controller answers that the drive reports of both syntaxes share.
#include "fwdata/drives/DriveTexts.h"

#include <cstdio>

#include "core/Selectors.h"
#include "core/SizeText.h"
#include "core/TableLookup.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "fwdata/AllowedOps.h"
#include "raid/Adapter.h"

namespace {

const char* const kSpeedTexts[] = {"Unknown", "1.5Gb/s", "3.0Gb/s", "6.0Gb/s", "12.0Gb/s"};

const CodeText kInterfaceNames[] = {
#include "fwdata/drives/PdInterfaceNames.def"
};

} // namespace

const char* pdSpeedText(u8 code) {
    return code < sizeof kSpeedTexts / sizeof kSpeedTexts[0] ? kSpeedTexts[code] : "Unknown";
}

const char* pdInterfaceText(u32 code) {
    return textOfCode(kInterfaceNames, code, "Unknown");
}

std::string pdBlockSizeText(u32 bytes) {
    return bytes == 0 || bytes == 512 ? std::string("512B") : sizeText(bytes / 1024);
}

bool adapterFlag(Controller* controller, int (Adapter::*query)(u8*), bool* answered) {
    Adapter* adapter = controllerAdapter(controller);
    u8 value = 0;
    bool ok = adapter != nullptr && (adapter->*query)(&value) == 0;
    if (answered) {
        *answered = ok;
    }
    return ok && value != 0;
}

u8 controllerIndex(Controller* controller) {
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return id ? id->getIndex() : 0;
}

std::string drivePathText(u8 controller, u16 enclosure, u8 slot) {
    char text[64] = {0};
    if (enclosure == kNoEnclosure) {
        snprintf(text, sizeof text, "/c%d/s%d", controller, slot);
    } else {
        snprintf(text, sizeof text, "/c%d/e%d/s%d", controller, enclosure, slot);
    }
    return text;
}
