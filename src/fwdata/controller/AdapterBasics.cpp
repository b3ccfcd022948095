// The controller basics section of the controller summary, and the manufacturing-default and
// consistency-check-schedule queries the virtual-drive rows read.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/json/Elements.h"
#include "ctrl/Controller.h"
#include "wire/FwOpcodes.h"
#include "fwdata/controller/AdapterDataZed.h"
#include "wire/blocks/CtrlTimeBlock.h"
#include "fwdata/SectionRows.h"
#include "wire/blocks/MfgRecordBlock.h"

namespace {

constexpr size_t kTextRoom = 100;

std::string dateTimeText(int month, int day, int year, int hour, int minute, int second) {
    char text[kTextRoom] = {};
    snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return text;
}

} // namespace

int AdapterDataZed::getTreatR1EAsR10(u8* out) {
    int status = loadMfcDefaults();
    if (status == 0 && out != nullptr) {
        *out = cachedMfcDefaults()->treatR1EAsR10 != 0 ? 1 : 0;
    }
    return out == nullptr ? -1 : status;
}

int AdapterDataZed::getCcSchedMode(u8* mode) {
    return getBlockField(BLOCK_CcSchedule, &CcScheduleBlock::mode, mode);
}

int AdapterDataZed::printBasics(json::Object* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadCtrlInfo();
    if (status != 0) {
        return status;
    }
    MfgRecordBlock record;
    std::memset(&record, 0, sizeof record);
    status = sendDcmd(kOpMfgRecordRead, &record, sizeof record);
    if (status != 0) {
        return status;
    }
    status = loadMfcDefaults();
    if (status != 0) {
        return status;
    }
    time_t now = time(nullptr);
    struct tm host;
    std::memset(&host, 0, sizeof host);
    localtime_r(&now, &host);

    const CtrlInfoBlock* info = cachedCtrlInfo();
    json::Object& o = *out;
    char text[kTextRoom] = {};
    o["Product Name"] = fieldText(info->productName);
    o["Serial Number"] = fieldText(record.serialNumber);
    snprintf(text, sizeof text, " %llx", static_cast<unsigned long long>(cachedMfcDefaults()->sasAddress));
    o["SAS Address"] = text;
    std::memset(text, 0, sizeof text);
    const u16 date = record.mfgDate;
    snprintf(text, sizeof text, "%02d/%02d/%02d", (date >> 5) & 0x0F, date & 0x1F, (date >> 9) & 0x7F);
    o["Mfg. Date"] = text;
    o["System Time"] = dateTimeText(host.tm_mon + 1, host.tm_mday, host.tm_year + 1900, host.tm_hour,
                                    host.tm_min, host.tm_sec);

    CtrlTimeBlock clock;
    status = getCtrlTime(reinterpret_cast<u8*>(&clock));
    if (status != 0) {
        return status;
    }
    o["Controller Time"] =
        dateTimeText(clock.month, clock.day, clock.year, clock.hour, clock.minute, clock.second);
    o["FW Package Build"] = fieldText(info->packageBuild);

    const i32 count = static_cast<i32>(info->imageComponentCount);
    for (i32 i = 0; i < count && i < static_cast<i32>(kMaxImageComponents); ++i) {
        const ImageComponentEntry& image = info->imageComponents[i];
        if (std::memcmp(image.name, "APP", 3) == 0) {
            o["FW Version"] = fieldText(image.version);
        } else if (std::memcmp(image.name, "BIOS", 4) == 0) {
            o["BIOS Version"] = fieldText(image.version);
        }
    }

    status = addDriverRows(o);
    if (status != 0) {
        return status;
    }

    u8 pci[kLenPciLocation] = {};
    Controller* controller = getController();
    status = controller ? controller->getPciInfo(pci) : -1;
    u32 bus = 0;
    std::memcpy(&bus, pci, sizeof bus);
    o["Controller Bus Type"] = "N/A";
    o["PCI Slot"] = "N/A";
    o["PCI Bus Number"] = json::UnknownElement(bus);
    o["PCI Device Number"] = json::UnknownElement(unsigned(pci[4]));
    o["PCI Function Number"] = json::UnknownElement(unsigned(pci[5]));
    return status;
}
