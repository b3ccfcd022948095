#pragma once

#include <cstdio>

// Texts printed beside the command's own output (library notes, the scanner's echo of a byte it does
// not match, the console printer's texts, a refused line's syntax error). They go to standard output,
// except while standard output carries a JSON document, so that document stays whole; then they go to
// standard error.
FILE* strayTextStream();
void printStrayText(const char* format, ...) __attribute__((format(printf, 1, 2)));
