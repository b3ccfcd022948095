// Operating-system services other than files: dynamic loading, system log, sleep, host and system names.
#include "ctrl/System.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <syslog.h>
#include <unistd.h>

#include "core/KrPrint.h"
#include "core/OwnFile.h"
#include "core/StrayText.h"

namespace {

const char kDriverNode[] = "/dev/vuzazidu_dar_ioctl";
const char kDriverName[] = "vuzazidu_dar";
// Read direction, type 'M', number 7, 96-byte reply.
const unsigned long kDriverVersionRequest = 0x80604D07UL;
const size_t kDriverVersionOffset = 32;
const size_t kDriverVersionRoom = 64;

} // namespace

System* System::getInstance() {
    static SystemVmware instance;
    return &instance;
}

std::string executableDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return "";
    }
    path[n] = '\0';
    char* slash = strrchr(path, '/');
    if (!slash) {
        return "";
    }
    *slash = '\0';
    return path;
}

namespace {

// The elements of a search path, separated by ':' or ';', empty ones included.
std::vector<std::string> searchPathElements(const char* searchPath) {
    std::vector<std::string> elements;
    std::string rest = searchPath ? searchPath : "";
    if (rest.empty()) {
        return elements;
    }
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of(":;", start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        elements.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return elements;
}

} // namespace

std::vector<std::string> libraryFolders(const std::string& programDir, const char* searchPath) {
    std::vector<std::string> folders;
    if (!programDir.empty()) {
        folders.push_back(programDir);
    }
    for (const std::string& element : searchPathElements(searchPath)) {
        // An empty or relative element would name the working directory.
        if (!element.empty() && element[0] == '/') {
            folders.push_back(element);
        }
    }
    return folders;
}

bool searchPathIsAbsolute(const char* searchPath) {
    for (const std::string& element : searchPathElements(searchPath)) {
        if (element.empty() || element[0] != '/') {
            return false;
        }
    }
    return true;
}

// Only absolute names reach the loader, so neither the working directory nor an empty or relative
// element of the search path can supply the library.
void* SystemVmware::loadLibrary(const std::string& name) {
    char file[128];
    snprintf(file, sizeof file, "lib%s.so", name.c_str());
    // Printed when no folder could be tried at all.
    std::string error = std::string(file) + ": not found";
    for (const std::string& folder : libraryFolders(executableDirectory(), getenv("LD_LIBRARY_PATH"))) {
        std::string path = folder + "/" + file;
        void* handle = dlopen(path.c_str(), RTLD_LAZY);
        if (handle) {
            return handle;
        }
        const char* text = dlerror();
        error = text ? text : "";
    }
    // The loader's own search (its cache and the system folders) is safe only while every element of
    // the search path is absolute: it would read an empty or relative one as the working directory.
    if (searchPathIsAbsolute(getenv("LD_LIBRARY_PATH"))) {
        void* handle = dlopen(file, RTLD_LAZY);
        if (handle) {
            return handle;
        }
        const char* text = dlerror();
        error = text ? text : "";
    }
    printStrayText("%s\n", error.c_str());
    return nullptr;
}

int SystemVmware::unloadLibrary(void* handle) {
    return dlclose(handle);
}

void* SystemVmware::getSymbol(void* handle, const std::string& name) {
    if (!handle) {
        return nullptr;
    }
    return dlsym(handle, name.c_str());
}

void SystemVmware::logSystemEvent(u32 level, u32, const char* text) {
    int priority;
    switch (level) {
    case 0:
        priority = LOG_INFO;
        break;
    case 2:
        priority = LOG_CRIT;
        break;
    case 3:
    case 4:
        priority = LOG_EMERG;
        break;
    default:
        priority = LOG_WARNING;
        break;
    }
    openlog("QR_MONITOR", LOG_PID, LOG_USER);
    syslog(priority, "%s", text ? text : "");
    closelog();
}

u32 SystemVmware::sleepSeconds(u32 seconds) {
    flushConsoleCopy();
    return sleep(seconds);
}

std::string SystemVmware::getBinDirectory() {
    return "/usr/bin";
}

int SystemVmware::getIpAddress(u32* address) {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return -1;
    }
    u32 found = htonl(INADDR_LOOPBACK);
    for (struct ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        if (i->ifa_name && strcmp(i->ifa_name, "lo") == 0) {
            continue;
        }
        found = reinterpret_cast<struct sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        break;
    }
    freeifaddrs(list);
    if (address) {
        *address = found;
    }
    return 0;
}

std::string SystemVmware::getEnv(const std::string& name) {
    const char* value = getenv(name.c_str());
    return value ? value : "";
}

int SystemVmware::getHostName(char* out) {
    struct utsname u;
    int rc = uname(&u);
    if (rc == 0 && out) {
        strcpy(out, u.nodename);
    }
    return rc;
}

int SystemVmware::getOsName(char* out) {
    struct utsname u;
    int rc = uname(&u);
    if (rc == 0 && out) {
        strcpy(out, u.sysname);
        strcat(out, u.release);
    }
    return rc;
}

int SystemVmware::getDriverVersionRecord(u8* out) {
    int fd = open(kDriverNode, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    unsigned char reply[kDriverVersionRecordSize];
    memset(reply, 0, sizeof reply);
    const int rc = ioctl(fd, kDriverVersionRequest, reply);
    close(fd);
    if (rc != 0) {
        return -1;
    }
    if (out) {
        memcpy(out, reply, sizeof reply);
    }
    return 0;
}

int SystemVmware::getDriverVersion(char* out) {
    u8 reply[kDriverVersionRecordSize];
    if (getDriverVersionRecord(reply) == 0 && out) {
        const char* text = reinterpret_cast<const char*>(reply + kDriverVersionOffset);
        size_t n = strnlen(text, kDriverVersionRoom - 1);
        memcpy(out, text, n);
        out[n] = '\0';
    }
    return 0;
}

int SystemVmware::getDriverName(char* out) {
    if (out) {
        memcpy(out, kDriverName, sizeof kDriverName);
    }
    return 0;
}

void writeLibraryLog(const char* text) {
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %2.2d:%2.2d:%2.2d ", t.tm_mon + 1, t.tm_mday,
             t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    std::string line = std::string(stamp) + " : " + (text ? text : "") + "\n";
    flushConsoleCopy();
    ownfile::append("Ardlib.txt", line.data(), line.size());
}
