// Controller time: the simulator's fixed clock, ctrl["clock"]["time"] in seconds since 2000-01-01 00:00:00,
// read as calendar fields (kOpCtrlTimeRead) and set from them (kOpCtrlTimeWrite; an impossible date or time,
// or one before 2000, is refused with status 3). Never the wall clock.
#include "sim_api.h"

#include "wire/blocks/CtrlTimeBlock.h"

namespace {

const uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const uint32_t kFirstYear = 2000;

bool isLeap(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t yearDays(uint32_t year) {
    return isLeap(year) ? 366u : 365u;
}

uint32_t monthDays(uint32_t year, uint8_t month) {
    return kMonthDays[month - 1] + (month == 2 && isLeap(year) ? 1u : 0u);
}

CtrlTimeBlock calendar(uint32_t seconds) {
    CtrlTimeBlock t{};
    t.second = uint8_t(seconds % 60);
    t.minute = uint8_t(seconds / 60 % 60);
    t.hour = uint8_t(seconds / 3600 % 24);
    uint32_t days = seconds / 86400;
    uint32_t year = kFirstYear;
    while (days >= yearDays(year)) {
        days -= yearDays(year);
        ++year;
    }
    uint8_t month = 1;
    while (month < 12 && days >= monthDays(year, month)) {
        days -= monthDays(year, month);
        ++month;
    }
    t.year = uint16_t(year);
    t.month = month;
    t.day = uint8_t(days + 1);
    return t;
}

// The seconds since 2000 of calendar fields; false for an impossible date or time or one out of range.
bool secondsOf(const CtrlTimeBlock& t, uint32_t* out) {
    if (t.year < kFirstYear || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > monthDays(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return false;
    }
    uint64_t days = t.day - 1u;
    for (uint32_t y = kFirstYear; y < t.year; ++y) {
        days += yearDays(y);
    }
    for (uint8_t m = 1; m < t.month; ++m) {
        days += monthDays(t.year, m);
    }
    uint64_t seconds = days * 86400u + t.hour * 3600u + t.minute * 60u + t.second;
    if (seconds > UINT32_MAX) {
        return false;
    }
    *out = uint32_t(seconds);
    return true;
}

} // namespace

SIM_DCMD(kOpCtrlTimeRead, sim::Dir::FromFw, sim::fixedLength(sizeof(CtrlTimeBlock))) {
    CtrlTimeBlock t = calendar(uint32_t(sim::num(sim::list(call.ctrl, "clock"), "time", 0)));
    return call.reply(&t, sizeof t);
}

SIM_DCMD(kOpCtrlTimeWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(CtrlTimeBlock))) {
    CtrlTimeBlock t{};
    if (int st = call.request(&t, sizeof t, sizeof t)) {
        return st;
    }
    uint32_t seconds = 0;
    if (!secondsOf(t, &seconds)) {
        return sim::kStatusInvalidArgs;
    }
    sim::member(call.ctrl, "clock")["time"] = seconds;
    sim::markDirty();
    return 0;
}

// The firmware clock (kOpFwTimeRead): the same clock as plain seconds since 2000.
SIM_DCMD(kOpFwTimeRead, sim::Dir::FromFw, sim::fixedLength(sizeof(uint32_t))) {
    const uint32_t seconds = uint32_t(sim::num(sim::list(call.ctrl, "clock"), "time", 0));
    return call.reply(&seconds, sizeof seconds);
}
