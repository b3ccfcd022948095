// libFuzzer target: any command line must end in an accepted parse or a refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cmdline/ObclParse.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/Tokenizer.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxLine) {
        return 0;
    }
    // A command line holds no NUL: the input ends at the first one.
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\0'));

    // Each input starts from the state of a fresh run, so findings reproduce alone.
    resetScannerState();
    resetObclParserState();
    KrPrint::getInstance()->setMode(KrPrint::MODE_CONSOLE);

    CmdObject command;
    {
        Tokenizer tokenizer;
        tokenizer.tokenize(line, &command);
    }
    deleteEntries(command);
    return 0;
}
