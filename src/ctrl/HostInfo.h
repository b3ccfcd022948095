// The host lines of the diagnostic log, read from the running system's files: the operating system
// text, the physical memory, the processor model and the kernel driver's version. Each reader takes
// its file's path (the constants below in the log) and returns false, out untouched, when the file
// cannot be opened or holds no such line. A line past kLineRoom characters is read as its first kLineRoom.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace hostinfo {

// The longest line kept: a system text file's attribute or line fits a page. The rest of a longer line
// is read past and dropped.
constexpr size_t kLineRoom = 4096;

constexpr char kVersionFile[] = "/proc/version";
constexpr char kMemInfoFile[] = "/proc/meminfo";
constexpr char kCpuInfoFile[] = "/proc/cpuinfo";
// The kernel driver's sysfs version file.
std::string driverVersionFile();

// Up to 255 bytes of the file, cut before the first "(".
bool readOsText(const char* path, std::string* out);
// The "MemTotal" line's bytes 10-24 without leading blanks; a number that runs past byte 24 is kept whole.
bool readMemoryText(const char* path, std::string* out);
// The first line holding "model name": the text after its ":" without leading blanks, line end kept.
bool readProcessorText(const char* path, std::string* out);
// The first line of the file, its line end dropped.
bool readFirstLine(const char* path, std::string* out);

// The date line: "Date/Time:" in 20 columns, weekday, month, day and time in 12-hour form (no year),
// then "AM" or "PM", and a line end.
std::string dateTimeLine(const struct tm& local);

} // namespace hostinfo
