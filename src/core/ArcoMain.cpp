#include <cstdlib>

#include "core/KarvoManager.h"
#include "core/Messages.h"
#include "core/json/Output.h"

namespace {

const char* const kHelpLine = "pleh ? ";

} // namespace

int arcoMain(int argc, char** argv) {
    KarvoCleaner cleaner;
    std::string line;
    initWriters();
    KarvoManager* manager = KarvoManager::getInstance();
    rewriteHelpWords(argc, argv);
    if (argc == 1) {
        manager->normalizeCommandLine(kHelpLine, line);
    } else if (argc > 1) {
        char* joined = joinArguments(argc, argv);
        int help = joined ? asksForObjectHelp(argc, argv) : -1;
        if (help < 0) {
            free(joined);
            printMessage(MSG_TEXT, "\nMemory Allocation Failed.\n");
            return 1;
        }
        if (help) {
            maskObjectNumbers = 1;
        }
        manager->normalizeCommandLine(joined, line);
        free(joined);
    }
    int result = manager->execute(line, nullptr);
    return exitCodeFor(result, manager->objectSyntaxRan() != 0);
}
