// The host lines of the diagnostic log, read from the running system's files: the operating system text.
#include "ctrl/HostInfo.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ctrl/System.h"

namespace hostinfo {

namespace {

constexpr size_t kOsTextRoom = 255;
constexpr size_t kMemoryFrom = 10;
constexpr size_t kMemoryWidth = 15;
constexpr size_t kDateRoom = 19;

// Reads lines (line end kept, each cut to kLineRoom characters) until take returns true; false when the
// file cannot be opened or no line was taken.
template <class Take> bool scanLines(const char* path, Take take) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return false;
    }
    std::string line;
    bool taken = false;
    int c = 0;
    while (!taken && (c = std::fgetc(file)) != EOF) {
        if (line.size() < kLineRoom || c == '\n') {
            line += char(c);
        }
        if (c == '\n') {
            taken = take(line);
            line.clear();
        }
    }
    if (!taken && !line.empty()) {
        taken = take(line);
    }
    std::fclose(file);
    return taken;
}

std::string withoutLeadingBlanks(const std::string& text) {
    size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from);
}

} // namespace

std::string driverVersionFile() {
    char name[16] = {};
    System::getInstance()->getDriverName(name);
    return std::string("/sys/bus/pci/drivers/") + name + "/version";
}

bool readOsText(const char* path, std::string* out) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return false;
    }
    char text[kOsTextRoom + 1] = {};
    size_t got = std::fread(text, 1, kOsTextRoom, file);
    std::fclose(file);
    std::string whole(text, strnlen(text, got));
    *out = whole.substr(0, whole.find('('));
    return true;
}

bool readMemoryText(const char* path, std::string* out) {
    return scanLines(path, [out](const std::string& line) {
        if (line.find("MemTotal") == std::string::npos) {
            return false;
        }
        std::string body = line.substr(0, line.find('\n'));
        std::string field = body.size() > kMemoryFrom ? body.substr(kMemoryFrom, kMemoryWidth) : std::string();
        // A number longer than the field runs on to its last digit.
        size_t end = kMemoryFrom + field.size();
        while (!field.empty() && std::isdigit(static_cast<unsigned char>(field.back())) && end < body.size() &&
               std::isdigit(static_cast<unsigned char>(body[end]))) {
            field += body[end++];
        }
        *out = withoutLeadingBlanks(field);
        return true;
    });
}

bool readProcessorText(const char* path, std::string* out) {
    return scanLines(path, [out](const std::string& line) {
        size_t colon = line.find(':');
        if (line.find("model name") == std::string::npos || colon == std::string::npos) {
            return false;
        }
        size_t from = line.find_first_not_of(" \t", colon + 1);
        *out = from == std::string::npos ? std::string() : line.substr(from);
        return true;
    });
}

bool readFirstLine(const char* path, std::string* out) {
    return scanLines(path, [out](const std::string& line) {
        *out = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
        return true;
    });
}

std::string dateTimeLine(const struct tm& local) {
    struct tm shown = local;
    const bool afternoon = shown.tm_hour >= 12;
    if (shown.tm_hour > 12) {
        shown.tm_hour -= 12;
    } else if (shown.tm_hour == 0) {
        shown.tm_hour = 12;
    }
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int day = shown.tm_wday >= 0 && shown.tm_wday < 7 ? shown.tm_wday : 0;
    const int month = shown.tm_mon >= 0 && shown.tm_mon < 12 ? shown.tm_mon : 0;
    // The calendar text's first 19 characters: weekday, month, day and time, no year.
    char stamp[64] = {};
    std::snprintf(stamp, sizeof stamp, "%.3s %.3s%3d %.2d:%.2d:%.2d", kDays[day], kMonths[month], shown.tm_mday,
                  shown.tm_hour, shown.tm_min, shown.tm_sec);
    char line[96] = {};
    std::snprintf(line, sizeof line, "%-20s%.*s %s\n", "Date/Time:", int(kDateRoom), stamp, afternoon ? "PM" : "AM");
    return line;
}

} // namespace hostinfo
