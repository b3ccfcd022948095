// The application and debug logs: modules, levels, modes and the log writer.
#pragma once

#include <string>

#include "core/Types.h"

enum LogModule : u8 {
    LOG_MOD_MONITOR = 0,
    LOG_MOD_CONTROLLER_MGMT = 1,
    LOG_MOD_LIB_WRAPPER = 2,
    LOG_MOD_COMMAND_TOOL = 3,
    LOG_MOD_LOG = 4,
    LOG_MOD_POPUP = 5,
    LOG_MOD_EMAIL = 6,
    LOG_MOD_UNKNOWN = 7,
};

enum LogLevel : u8 { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARNING = 2, LOG_ERROR = 3, LOG_FATAL = 4 };

// Log modes of setAppLogMode and setDebugLogMode.
enum : u8 { LOG_MODE_APPEND = 0, LOG_MODE_NEW_FILE = 1, LOG_MODE_OFF = 2 };

// Module and level names of the log lines.
class LumenarLog {
public:
    static LumenarLog* getInstance();
    // "Unknown Module" for 8 and above.
    const char* moduleName(u8 module) const;
    // "Fatal" for 5 and above.
    const char* levelName(u8 level) const;
};

class Logger {
public:
    Logger() : minLevel(0), names(LumenarLog::getInstance()) {}
    virtual void log(const char* file, int line, u8 module, u8 level, const char* text) = 0;
    virtual ~Logger() {}

    u8 getMinLevel() const { return minLevel; }
    void setMinLevel(u8 level) { minLevel = level; }

protected:
    u8 minLevel;
    LumenarLog* names;
};

// A log file; lines go to the end, or replace the file in new-file mode. A file of 512 KiB or more
// moves to the same name with ".1" before the next line.
class FileLogger : public Logger {
public:
    explicit FileLogger(const std::string& name) : fileName(name), newFile(0) {}
    void log(const char* file, int line, u8 module, u8 level, const char* text) override;

    const std::string& getFileName() const { return fileName; }
    void setFileName(const std::string& name) { fileName = name; }
    u32 getNewFile() const { return newFile; }
    void setNewFile(u32 value) { newFile = value; }

private:
    std::string fileName;
    u32 newFile;
};

// The application log "./Karvo.log" and the debug log "./KrDbg.log".
FileLogger& appLogger();
FileLogger& debugLogger();

void setAppLogFile(const std::string& name);
void setAppLogMode(u8 mode);
void setDebugLogMode(u8 mode);
void setDebugLogLevel(u8 level);
u32 getAppLogMode();
u8 getDebugLogMode();

void appLog(const char* file, int line, u8 module, u8 level, const char* text);
// appLog, then the text on the console.
void logAndPrint(const char* file, int line, u8 module, u8 level, const char* text);
// Text by code from KarvoDebugStrings, formatted with the arguments.
void appLogById(const char* file, int line, u8 module, u8 level, unsigned code, ...);
void debugLogById(const char* file, int line, u8 module, u8 level, unsigned code, ...);

// Log string tables; a code is group << 8 | index. Unknown codes give "".
class KarvoDebugStrings {
public:
    static const char* getString(u16 code);
};

class KrAppLogDebugStrings {
public:
    static const char* getString(u16 code);
};

// Log codes of KarvoDebugStrings used by callers.
enum : u16 {
    LOG_STR_FILE_OPEN_FAILED = 0x300, // "Fatal error - failed to open file %s"
    LOG_STR_ZED_ERROR = 0x301,        // "ZED opcode 0x%.8x returned with error code 0x%.8x"
    LOG_STR_EVENT = 0x302,            // "Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d"
};

// Log codes of KrAppLogDebugStrings used by callers.
enum : u16 {
    LOG_APP_STR_STARTED = 0x300, // "AdpAllInfo option execution started"
};

// Source file name without its folders, for log lines.
const char* logSourceName(const char* path);

// The source name the log lines of a file carry: the file itself, unless the file defines
// ARCO_LOG_SOURCE (a name such as "Former.cpp") before its first include.
#ifndef ARCO_LOG_SOURCE
#define ARCO_LOG_SOURCE __FILE__
#endif

#define ARCO_APP_LOG(module, level, text)                                                                    \
    appLog(logSourceName(ARCO_LOG_SOURCE), __LINE__, module, level, text)
#define ARCO_APP_LOG_BY_ID(module, level, ...)                                                               \
    appLogById(logSourceName(ARCO_LOG_SOURCE), __LINE__, module, level, __VA_ARGS__)
// The application-log line of a command processor's start (module 3, level 0).
#define ARCO_APP_LOG_START()                                                                                 \
    appLog(logSourceName(ARCO_LOG_SOURCE), __LINE__, LOG_MOD_COMMAND_TOOL, LOG_DEBUG,                        \
           KrAppLogDebugStrings::getString(LOG_APP_STR_STARTED))
#define ARCO_DEBUG_LOG_BY_ID(module, level, ...)                                                             \
    debugLogById(logSourceName(ARCO_LOG_SOURCE), __LINE__, module, level, __VA_ARGS__)
