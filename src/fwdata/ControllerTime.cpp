// Conversions between host calendar times and controller schedule times.
#include "fwdata/ControllerTime.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace ctrltime {

namespace {

// Converts between controller seconds and host calendar time, with baseWithDst(0), midnight of 1
// January 2000 in standard time, as the shared zero point. toLocal adds that base and lets localAt
// do the range check and the conversion; toFirmware subtracts it again. Both work in standard
// time, so a value survives the round trip in summer too.
time_t baseWithDst(int isDst) {
    struct tm base;
    std::memset(&base, 0, sizeof base);
    base.tm_year = 100;
    base.tm_mday = 1;
    base.tm_isdst = isDst;
    return mktime(&base);
}

bool localAt(long long seconds, struct tm* out) {
    if (seconds < std::numeric_limits<time_t>::min() || seconds > std::numeric_limits<time_t>::max()) {
        return false;
    }
    time_t t = static_cast<time_t>(seconds);
    return localtime_r(&t, out) != nullptr;
}

} // namespace

time_t timeBase() {
    return baseWithDst(0);
}

long dstOffset() {
    return std::labs(static_cast<long>(baseWithDst(1) - baseWithDst(0)));
}

bool toLocal(u32 fwSeconds, struct tm* out) {
    if (out == nullptr) {
        return false;
    }
    long long at = static_cast<long long>(timeBase()) + fwSeconds;
    struct tm local;
    if (!localAt(at, &local)) {
        return false;
    }
    // Noon standard time in midsummer first comes out as 13:00; converting again one offset
    // earlier gives 12:00, with tm_isdst still 1.
    if (local.tm_isdst == 1 && !localAt(at - dstOffset(), &local)) {
        return false;
    }
    *out = local;
    return true;
}

bool toFirmware(const struct tm& local, u32* out) {
    if (out == nullptr) {
        return false;
    }
    // mktime normalises its argument, so a copy is passed, and the cleared flag overrides the 1
    // that toLocal can leave.
    struct tm standard = local;
    standard.tm_isdst = 0;
    time_t t = mktime(&standard);
    if (t == static_cast<time_t>(-1)) {
        return false;
    }
    long long seconds = static_cast<long long>(t) - timeBase();
    if (seconds < 0 || seconds > static_cast<long long>(std::numeric_limits<u32>::max())) {
        return false;
    }
    *out = static_cast<u32>(seconds);
    return true;
}

} // namespace ctrltime
