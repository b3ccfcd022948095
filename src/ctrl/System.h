// Operating-system services other than files: dynamic loading, system log, sleep, host and system
// names, an interface address, the environment, the kernel driver's name and version.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Types.h"

class System {
public:
    static System* getInstance();

    virtual void* loadLibrary(const std::string& name) = 0;
    virtual int unloadLibrary(void* handle) = 0;
    virtual void* getSymbol(void* handle, const std::string& name) = 0;
    virtual void logSystemEvent(u32 level, u32 unused, const char* text) = 0;
    virtual u32 sleepSeconds(u32 seconds) = 0;
    virtual std::string getBinDirectory() = 0;
    virtual int getIpAddress(u32* address) = 0;
    virtual std::string getEnv(const std::string& name) = 0;
    // Character outputs are written only on success. Room needed: host name 65, OS name 130,
    // driver version 64, driver name 13 bytes.
    virtual int getHostName(char* out) = 0;
    virtual int getOsName(char* out) = 0;
    virtual int getDriverVersion(char* out) = 0;
    virtual int getDriverName(char* out) = 0;
    // The kernel driver's version record (release date text at 0, version text at 32) into out, which
    // holds kDriverVersionRecordSize bytes: 0, or -1 when its node cannot be opened or does not answer.
    static const size_t kDriverVersionRecordSize = 96;
    virtual int getDriverVersionRecord(u8* out) = 0;
    virtual ~System() {}
};

class SystemVmware : public System {
public:
    void* loadLibrary(const std::string& name) override;
    int unloadLibrary(void* handle) override;
    void* getSymbol(void* handle, const std::string& name) override;
    void logSystemEvent(u32 level, u32 unused, const char* text) override;
    u32 sleepSeconds(u32 seconds) override;
    std::string getBinDirectory() override;
    int getIpAddress(u32* address) override;
    std::string getEnv(const std::string& name) override;
    int getHostName(char* out) override;
    int getOsName(char* out) override;
    int getDriverVersion(char* out) override;
    int getDriverName(char* out) override;
    int getDriverVersionRecord(u8* out) override;
};

// Directory of the running executable ("" when it cannot be read).
std::string executableDirectory();
// Folders searched for a library, in order: the program's own folder, then the absolute elements of
// the search path (separated by ':' or ';').
std::vector<std::string> libraryFolders(const std::string& programDir, const char* searchPath);
// True when the search path is unset, empty, or holds only absolute folders.
bool searchPathIsAbsolute(const char* searchPath);

// Appends a time-stamped line to "Ardlib.txt".
void writeLibraryLog(const char* text);
