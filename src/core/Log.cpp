// The application and debug logs: line format, texts by code, rotation.
#include "core/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/FileIO.h"
#include "core/KrPrint.h"
#include "core/OwnFile.h"
#include "core/TableLookup.h"

namespace {

// The position is the module number; the last name also serves numbers out of range.
const char* const kModuleNames[] = {"Lumenar Monitor", "Controller Mgmt", "Quellib Wrapper",
                                    "Command Tool",    "Lumenar Log",     "Popup Log",
                                    "Email Log",       "Unknown Module"};
const char* const kLevelNames[] = {"Debug", "Info", "Warning", "Error", "Fatal"};
const u8 kModuleCount = sizeof(kModuleNames) / sizeof(kModuleNames[0]);
const u8 kLevelCount = sizeof(kLevelNames) / sizeof(kLevelNames[0]);

// 524288 bytes. The size is tested before a line is written, so a log can pass this limit by its
// last line.
const i64 kRotateSize = 0x80000;
const size_t kLogBufferSize = 1024;

u32 appLogMode = LOG_MODE_APPEND;
u8 debugLogMode = LOG_MODE_APPEND;

const CodeText karvoDebugStrings[] = {
#include "core/KarvoDebugStrings.def"
};

const CodeText krAppLogDebugStrings[] = {
#include "core/KrAppLogDebugStrings.def"
};

// A code is group << 8 | index, with at most 8 groups of 32 texts.
template <size_t N> const char* lookupLogString(const CodeText (&table)[N], u16 code) {
    // Code 0x0203 is group 2, index 3. Codes 0x0800 (group 8) and 0x0020 (index 32) are out of
    // range and give an empty text, never null.
    if ((code >> 8) >= 8 || (code & 0xFF) >= 32) {
        return "";
    }
    return textOfCode(table, code, "");
}

// Neither the remove nor the rename follows a link planted at either name.
void rotate(FileIO* io, const std::string& name) {
    std::string older = name + ".1";
    // A missing older log is normal at the first rotation. On any other failure the current log is
    // deleted instead, so that it does not keep growing.
    if (io->remove(older.c_str()) != 0 && errno != ENOENT) {
        io->remove(name.c_str());
        return;
    }
    if (io->rename(name.c_str(), older.c_str()) != 0) {
        io->remove(name.c_str());
    }
}

// Formats the text of a code into a bounded buffer; false when the code has no text.
bool formatLogString(char* buffer, u16 code, va_list args) {
    const char* format = KarvoDebugStrings::getString(code);
    if (!format[0]) {
        return false;
    }
    memset(buffer, 0, kLogBufferSize);
    // Longer texts are cut to 1023 characters and the closing NUL. The arguments must match the
    // format stored for the code, which the compiler cannot check here.
    vsnprintf(buffer, kLogBufferSize, format, args);
    return true;
}

} // namespace

LumenarLog* LumenarLog::getInstance() {
    static LumenarLog instance;
    return &instance;
}

const char* LumenarLog::moduleName(u8 module) const {
    // Module 9 becomes index 7, "Unknown Module".
    return kModuleNames[module < kModuleCount ? module : kModuleCount - 1];
}

const char* LumenarLog::levelName(u8 level) const {
    // Levels have no name for unknown values, so level 9 is shown as "Fatal".
    return kLevelNames[level < kLevelCount ? level : kLevelCount - 1];
}

void FileLogger::log(const char* file, int line, u8 module, u8 level, const char* text) {
    // The level test comes first; a null or empty text writes no line either.
    if (minLevel > level || !text || !text[0]) {
        return;
    }
    time_t now = time(nullptr);
    struct tm local;
    // Gives the stamp defined values even if the time conversion fails.
    memset(&local, 0, sizeof(local));
    localtime_r(&now, &local);
    char stamp[64];
    // Months count from 0 and years from 1900, so tm_mon 11 prints as 12 and tm_year 100 as 2000.
    snprintf(stamp, sizeof(stamp), "%02d/%02d/%04d %2.2d:%2.2d:%2.2d ", local.tm_mon + 1, local.tm_mday,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);

    std::string entry = stamp;
    entry.append(" (").append(names->moduleName(module)).append(")(").append(names->levelName(level));
    entry.append(") ").append(file ? file : "").append(" ").append(std::to_string(line));
    entry.append(" : ").append(text).append("\n");

    // A log that is also the console copy takes the copy's texts printed before the line first.
    flushConsoleCopy();
    // One open, fstat, write and close per line; the size for the rotation comes from the fstat.
    i64 size = 0;
    int fd = ownfile::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND, &size);
    // The descriptor is closed before rotating because it would follow the file to its new name.
    // The second open creates the new log and refreshes size, which the test below needs.
    if (fd >= 0 && size >= kRotateSize) {
        ::close(fd);
        rotate(FileIO::getInstance(), fileName);
        fd = ownfile::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND, &size);
    }
    // A log that cannot be opened loses the line without telling the caller.
    if (fd < 0) {
        return;
    }
    // With newFile set to 1, a file that has content is emptied before the line is written; if
    // that fails, the line is dropped. Otherwise the line is appended.
    if (newFile != 1 || size == 0 || ftruncate(fd, 0) == 0) {
        ownfile::writeAll(fd, entry.data(), entry.size());
    }
    ::close(fd);
}

FileLogger& appLogger() {
    // Built at first use, so the setters and the log calls share one logger whichever comes first.
    static FileLogger logger("./Karvo.log");
    return logger;
}

FileLogger& debugLogger() {
    static FileLogger logger("./KrDbg.log");
    return logger;
}

void setAppLogFile(const std::string& name) {
    appLogger().setFileName(name);
}

namespace {

// Values above 2 mean off; new-file mode marks the logger.
u8 applyLogMode(u8 mode, FileLogger& logger) {
    if (mode > LOG_MODE_OFF) {
        mode = LOG_MODE_OFF;
    }
    if (mode == LOG_MODE_NEW_FILE) {
        logger.setNewFile(1);
    }
    return mode;
}

} // namespace

void setAppLogMode(u8 mode) {
    appLogMode = applyLogMode(mode, appLogger());
}

void setDebugLogMode(u8 mode) {
    debugLogMode = applyLogMode(mode, debugLogger());
}

void setDebugLogLevel(u8 level) {
    // Capped at LOG_FATAL, so that fatal lines pass the level test whatever value is given.
    debugLogger().setMinLevel(level > LOG_FATAL ? static_cast<u8>(LOG_FATAL) : level);
}

u32 getAppLogMode() {
    return appLogMode;
}

u8 getDebugLogMode() {
    return debugLogMode;
}

void appLog(const char* file, int line, u8 module, u8 level, const char* text) {
    FileLogger& logger = appLogger();
    // The mode has to be tested here: FileLogger::log checks the level but does not look at the
    // mode.
    if (appLogMode == LOG_MODE_OFF || level < logger.getMinLevel()) {
        return;
    }
    logger.log(file, line, module, level, text);
}

void logAndPrint(const char* file, int line, u8 module, u8 level, const char* text) {
    appLog(file, line, module, level, text);
    // Printed even when the log is off or the level is too low. Null becomes an empty text because
    // a std::string cannot be built from a null pointer.
    KrPrint::getInstance()->print(text ? text : "");
}

void appLogById(const char* file, int line, u8 module, u8 level, unsigned code, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    // The code parameter is unsigned and not u16 because va_start needs a last named parameter
    // that default promotion leaves unchanged.
    va_start(args, code);
    bool formatted = formatLogString(buffer, u16(code), args);
    va_end(args);
    if (formatted) {
        appLog(file, line, module, level, buffer);
    }
}

void debugLogById(const char* file, int line, u8 module, u8 level, unsigned code, ...) {
    FileLogger& logger = debugLogger();
    // Tested before formatting, so suppressed debug lines cost little.
    if (debugLogMode == LOG_MODE_OFF || level < logger.getMinLevel()) {
        return;
    }
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, code);
    bool formatted = formatLogString(buffer, u16(code), args);
    va_end(args);
    if (formatted) {
        logger.log(file, line, module, level, buffer);
    }
}

const char* KarvoDebugStrings::getString(u16 code) {
    return lookupLogString(karvoDebugStrings, code);
}

const char* KrAppLogDebugStrings::getString(u16 code) {
    return lookupLogString(krAppLogDebugStrings, code);
}

// "src/core/Log.cpp" gives "Log.cpp", and a path without a slash is returned whole. The result
// points into the path, so it is valid only as long as the path is.
const char* logSourceName(const char* path) {
    if (!path) {
        return "";
    }
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
