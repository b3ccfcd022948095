// The program body: joins the arguments into one line, runs it and gives the exit code.
#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/Messages.h"
#include "core/json/Output.h"

int runCommandLine(const std::string& line) {
    int code;
    {
        KarvoCleaner cleaner;
        initWriters();
        KarvoManager* manager = KarvoManager::getInstance();
        int result = manager->execute(line, nullptr);
        code = exitCodeFor(result, manager->objectSyntaxRan() != 0);
    }
    // The run's copy is complete when it returns; the exit writes whatever is printed later.
    flushConsoleCopy();
    return code;
}

int arcoMain(int argc, char** argv) {
    std::string line;
    if (buildCommandLine(argc, argv, line) != 0) {
        initWriters();
        printMessage(MSG_TEXT, "\nMemory Allocation Failed.\n");
        return 1;
    }
    return runCommandLine(line);
}
