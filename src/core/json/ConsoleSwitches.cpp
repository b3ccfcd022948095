// Switches of the console printer's modes used by the output writers.
#include "core/KrPrint.h"
#include "core/json/Output.h"

namespace {

void changeConsoleMode(u8 clearBits, u8 setBits) {
    KrPrint* printer = KrPrint::getInstance();
    if (printer) {
        printer->setMode(u8((printer->getMode() & ~clearBits) | setBits));
    }
}

} // namespace

void disableConsoleOutput() {
    changeConsoleMode(KrPrint::MODE_CONSOLE, 0);
}
void disableFileCopy() {
    changeConsoleMode(KrPrint::MODE_FILE_COPY, 0);
}
void enableFileCopy() {
    changeConsoleMode(0, KrPrint::MODE_FILE_COPY);
}
