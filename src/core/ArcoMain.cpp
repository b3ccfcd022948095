#include "core/KarvoManager.h"
#include "core/Messages.h"
#include "core/json/Output.h"

int arcoMain(int argc, char** argv) {
    KarvoCleaner cleaner;
    std::string line;
    initWriters();
    if (buildCommandLine(argc, argv, line) != 0) {
        printMessage(MSG_TEXT, "\nMemory Allocation Failed.\n");
        return 1;
    }
    KarvoManager* manager = KarvoManager::getInstance();
    int result = manager->execute(line, nullptr);
    return exitCodeFor(result, manager->objectSyntaxRan() != 0);
}
