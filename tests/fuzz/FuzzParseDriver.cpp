// libFuzzer target: any command line must end in an accepted parse or a refusal.
//
// An input that starts with a NUL is an argument vector: in the rest each argument after the program
// name ends at a NUL or at the end (nothing left: no arguments), and they go through the joining and
// normalising of main before the parse. Any other input is one already normalised line, up to its first NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmdline/ObclParse.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/Tokenizer.h"
#include "core/KarvoManager.h"
#include "core/KrPrint.h"

namespace {

constexpr size_t kMaxLine = 4096;

// The entries are the harness's to free: no per-controller copies are made here.
void deleteEntries(CmdObject& command) {
    ObjectListView view(command.getObjectList());
    for (u32 i = 0; i < view.getCount(); ++i) {
        delete view.getAt(i);
    }
}

// The line main would run for these arguments; false when it refuses to build one.
bool lineOfArguments(const std::string& text, std::string& line) {
    std::vector<std::string> args{"arcocli"};
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Writable copies with the terminating null entry, as the process entry receives them.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    return buildCommandLine(static_cast<int>(args.size()), argv.data(), line) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxLine) {
        return 0;
    }
    std::string input(reinterpret_cast<const char*>(data), size);

    // Each input starts from the state of a fresh run, so findings reproduce alone.
    resetScannerState();
    resetObclParserState();
    maskObjectNumbers = 0;
    KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE);

    std::string line;
    if (!input.empty() && input[0] == '\0') {
        if (!lineOfArguments(input.substr(1), line)) {
            return 0;
        }
    } else {
        line = input.substr(0, input.find('\0'));
    }

    CmdObject command;
    {
        Tokenizer tokenizer;
        tokenizer.tokenize(line, &command);
    }
    deleteEntries(command);
    return 0;
}
