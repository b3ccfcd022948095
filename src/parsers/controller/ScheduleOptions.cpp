// The values after the options of the schedule commands.
#include "parsers/controller/ScheduleOptions.h"

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/LegacyParser.h"

namespace {

const i64 kFirstYear = 2000;
const i64 kLastHour = 23;
const i64 kFebruary = 2;
const u8 kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

bool isScheduleTime(i64 year, i64 month, i64 day, i64 hour) {
    if (year < kFirstYear || month < 1 || month > 12 || day < 1 || hour < 0 || hour > kLastHour) {
        return false;
    }
    if (month != kFebruary) {
        return day <= kMonthDays[month - 1];
    }
    return day <= 28 || (day == 29 && year % 4 == 0);
}

bool takeNumber(List<Token*>* tokens, u32 position, u32* out) {
    Token* token = tokenAt(tokens, position);
    if (token == nullptr || token->getId() != TOKEN_NUMBER) {
        return false;
    }
    TokenValueInt* value = dynamic_cast<TokenValueInt*>(token->getValue());
    if (value == nullptr) {
        return false;
    }
    token->setProcessed(1);
    *out = static_cast<u32>(value->getValue());
    return true;
}

int readStartTime(List<Token*>* tokens, unsigned char position, struct tm* out) {
    u32 date = 0;
    if (!takeNumber(tokens, u32(position) + 1, &date)) {
        return -1;
    }
    u32 year = date / 10000, month = (date % 10000) / 100, day = date % 100;
    if (!isScheduleTime(year, month, day, 0)) {
        return -1;
    }
    out->tm_year = int(year - 1900);
    out->tm_mon = int(month - 1);
    out->tm_mday = int(day);
    u32 hour = 0;
    if (!takeNumber(tokens, u32(position) + 2, &hour) || !isScheduleTime(year, month, day, hour)) {
        return -1;
    }
    out->tm_hour = int(hour);
    time_t now = time(nullptr);
    struct tm local;
    if (now != static_cast<time_t>(-1) && localtime_r(&now, &local) != nullptr) {
        out->tm_isdst = local.tm_isdst;
    }
    return 0;
}
