// The command line from the process arguments: help words rewritten, words joined.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/KarvoManager.h"

namespace {

const char* const kHelpLine = "pleh ? ";

} // namespace

void rewriteHelpWords(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg && (strcasecmp(arg, "-HELP") == 0 || strcasecmp(arg, "-h") == 0 || strcmp(arg, "-?") == 0)) {
            strcpy(argv[i], "h");
        }
    }
}

char* joinArguments(int argc, char** argv) {
    size_t total = 1;
    for (int i = 1; i < argc; ++i) {
        total += strlen(argv[i]) + 1;
    }
    char* line = static_cast<char*>(calloc(total, 1));
    if (!line) {
        return nullptr;
    }
    size_t at = 0;
    for (int i = 1; i < argc; ++i) {
        size_t length = strlen(argv[i]);
        memcpy(line + at, argv[i], length);
        at += length;
        line[at++] = ' ';
    }
    return line;
}

int asksForObjectHelp(int argc, char** argv) {
    bool help = false;
    bool legacy = false;
    for (int i = 2; i < argc; ++i) {
        size_t length = strlen(argv[i]);
        char* upper = static_cast<char*>(malloc(length + 1));
        if (!upper) {
            return -1;
        }
        for (size_t k = 0; k <= length; ++k) {
            char c = argv[i][k];
            upper[k] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (strcmp(upper, "HELP") == 0 || strcmp(upper, "H") == 0 || strcmp(upper, "?") == 0) {
            help = true;
        }
        if (strcmp(upper, "LEGACY") == 0) {
            legacy = true;
        }
        free(upper);
    }
    return (help && !legacy) ? 1 : 0;
}

int buildCommandLine(int argc, char** argv, std::string& line) {
    KarvoManager* manager = KarvoManager::getInstance();
    rewriteHelpWords(argc, argv);
    if (argc == 1) {
        manager->normalizeCommandLine(kHelpLine, line);
    } else if (argc > 1) {
        char* joined = joinArguments(argc, argv);
        int help = joined ? asksForObjectHelp(argc, argv) : -1;
        if (help < 0) {
            free(joined);
            return -1;
        }
        if (help) {
            maskObjectNumbers = 1;
        }
        manager->normalizeCommandLine(joined, line);
        free(joined);
    }
    return 0;
}
