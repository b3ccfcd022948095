// /cx set time=yyyymmdd hh:mm:ss | systemtime: the controller clock, written at once.
#include <ctime>

#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "cmdline/ParsedObject.h"
#include "raid/Adapter.h"
#include "wire/blocks/CtrlTimeBlock.h"

namespace {

// Sets the clock from one of two sources: the host's local time, or a date entry followed by three
// entries for hour, minute and second. Both paths fill the same six numbers, which then share one
// year check, one CtrlTimeBlock and one report.
const int kFirstYear = 2000;
// The hour, minute and second follow the date as entries of their own.
const i32 kTimeEntries = 3;

} // namespace

void setControllerTime(PropertySetContext& context) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (context.value == "SYSTEMTIME") {
        context.propertyName = "systemtime";
        time_t now = time(nullptr);
        struct tm local;
        if (localtime_r(&now, &local) == nullptr) {
            context.fail(-1, "Invalid Time");
            return;
        }
        // struct tm counts years from 1900 and months from 0, hence the two corrections.
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    } else {
        const i32 date = context.number;
        KeyValue* parts[kTimeEntries] = {};
        i32 found = 0;
        // Stops at the first entry that getAt does not find, so found is the number of time parts
        // present.
        while (found < kTimeEntries &&
               (parts[found] = context.objects->getAt(u32(context.index + 1 + found)))) {
            ++found;
        }
        // Consumed here, even an incomplete time: they carry the key of this handler too.
        context.index += found;
        if (found < kTimeEntries) {
            context.fail(-1, "Invalid Time");
            return;
        }
        // The date is one decimal number yyyymmdd: 20240315 gives 2024, then 315 / 100 = 3, then
        // 15.
        year = date / 10000;
        month = date % 10000 / 100;
        day = date % 100;
        hour = getObjectNumber(parts[0]);
        minute = getObjectNumber(parts[1]);
        second = getObjectNumber(parts[2]);
    }
    if (year < kFirstYear) {
        context.fail(-1, "Yr should be >= 2000");
        context.fail(-1, "CTRL_TIME_SET failed");
        return;
    }
    // The braces zero the block, so a field not assigned below goes out as 0.
    CtrlTimeBlock block{};
    block.year = static_cast<u16>(year);
    block.month = static_cast<u8>(month);
    block.day = static_cast<u8>(day);
    block.hour = static_cast<u8>(hour);
    block.minute = static_cast<u8>(minute);
    block.second = static_cast<u8>(second);
    context.report(context.adapter->setCtrlTime(reinterpret_cast<u8*>(&block)), "CTRL_TIME_SET failed",
                   printed("%02d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second));
}
