// The program body: joins the arguments into one line, runs it and gives the exit code.
#include <new>
#include <stdexcept>

#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/Messages.h"
#include "core/json/Output.h"

namespace {

const char kMemoryFailed[] = "\nMemory Allocation Failed.\n";

// The one line of a run that the exception being handled ended; the exit code.
int reportEscaped() {
    try {
        throw;
    } catch (const std::bad_alloc&) { // std::bad_array_new_length too
        printMessage(MSG_TEXT, kMemoryFailed);
    } catch (const std::length_error&) {
        printMessage(MSG_TEXT, kMemoryFailed);
    } catch (...) {
        printMessage(MSG_INTERNAL_ERROR);
    }
    return 1;
}

int executeLine(const std::string& line) {
    KarvoManager* manager = KarvoManager::getInstance();
    int result = manager->execute(line, nullptr);
    return exitCodeFor(result, manager->objectSyntaxRan() != 0);
}

} // namespace

int runCommandLineWith(const std::string& line, int (*execute)(const std::string&)) {
    int code;
    try {
        KarvoCleaner cleaner;
        initWriters();
        code = execute(line);
    } catch (...) {
        // The cleaner has released the controller layer on the way out.
        code = reportEscaped();
    }
    // The run's copy is complete when it returns; the exit writes whatever is printed later.
    flushConsoleCopy();
    return code;
}

int runCommandLine(const std::string& line) {
    return runCommandLineWith(line, &executeLine);
}

int arcoMain(int argc, char** argv) {
    std::string line;
    int built = -1;
    try {
        built = buildCommandLine(argc, argv, line);
    } catch (...) {
        initWriters();
        const int code = reportEscaped();
        flushConsoleCopy();
        return code;
    }
    if (built != 0) {
        initWriters();
        printMessage(MSG_TEXT, kMemoryFailed);
        return 1;
    }
    return runCommandLine(line);
}
