// The program body: joins the arguments into one line, runs it and gives the exit code.
#include "core/KarvoManager.h"
#include "core/Messages.h"
#include "core/json/Output.h"

int runCommandLine(const std::string& line) {
    KarvoCleaner cleaner;
    initWriters();
    KarvoManager* manager = KarvoManager::getInstance();
    int result = manager->execute(line, nullptr);
    return exitCodeFor(result, manager->objectSyntaxRan() != 0);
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
