// Controller time (kOpCtrlTimeRead): the simulator's fixed clock, ctrl["clock"]["time"] in seconds since
// 2000-01-01 00:00:00, as calendar fields. Never the wall clock.
#include "sim_api.h"

#include "fwdata/blocks/CtrlTimeBlock.h"

namespace {

bool isLeap(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

CtrlTimeBlock calendar(uint32_t seconds) {
    static const uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    CtrlTimeBlock t{};
    t.second = uint8_t(seconds % 60);
    t.minute = uint8_t(seconds / 60 % 60);
    t.hour = uint8_t(seconds / 3600 % 24);
    uint32_t days = seconds / 86400;
    uint32_t year = 2000;
    while (days >= (isLeap(year) ? 366u : 365u)) {
        days -= isLeap(year) ? 366u : 365u;
        ++year;
    }
    uint8_t month = 0;
    while (month < 11) {
        uint32_t length = kMonthDays[month] + (month == 1 && isLeap(year) ? 1u : 0u);
        if (days < length) {
            break;
        }
        days -= length;
        ++month;
    }
    t.year = uint16_t(year);
    t.month = uint8_t(month + 1);
    t.day = uint8_t(days + 1);
    return t;
}

} // namespace

SIM_DCMD(kOpCtrlTimeRead, sim::Dir::FromFw, sim::fixedLength(sizeof(CtrlTimeBlock))) {
    CtrlTimeBlock t = calendar(uint32_t(sim::num(sim::list(call.ctrl, "clock"), "time", 0)));
    return call.reply(&t, sizeof t);
}
