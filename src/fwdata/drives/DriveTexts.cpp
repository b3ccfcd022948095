// Texts and controller answers that the drive reports of both syntaxes share.
#include "fwdata/drives/DriveTexts.h"


#include "core/Selectors.h"
#include "core/SizeText.h"
#include "core/TableLookup.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "fwdata/AllowedOps.h"
#include "fwdata/ReportText.h"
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

std::string pdFahrenheitText(u8 celsius) {
    // 1.8f is 15099494 / 2^23: the hundredths of the exact value are counted in integers and rounded half
    // to even, as the C library rounds; float or wider sums of these values print the same.
    const u64 kHalf = u64(1) << 22;
    const u64 product = u64(100) * celsius * 15099494u;
    u64 hundredths = product >> 23;
    const u64 rest = product & (2 * kHalf - 1);
    if (rest > kHalf || (rest == kHalf && (hundredths & 1) != 0)) {
        ++hundredths;
    }
    hundredths += 3200;
    std::string text;
    appendf(text, "%u.%02u", unsigned(hundredths / 100), unsigned(hundredths % 100));
    return text;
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
    std::string text;
    if (enclosure == kNoEnclosure) {
        appendf(text, "/c%d/s%d", controller, slot);
    } else {
        appendf(text, "/c%d/e%d/s%d", controller, enclosure, slot);
    }
    return text;
}
