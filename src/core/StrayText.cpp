#include "core/StrayText.h"

#include <cstdarg>

#include "core/json/Output.h"

FILE* strayTextStream() {
    return getOutputMode() == OUTPUT_MODE_JSON ? stderr : stdout;
}

void printStrayText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(strayTextStream(), format, args);
    va_end(args);
}
