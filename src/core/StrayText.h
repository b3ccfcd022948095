// Texts printed beside the command's own output (library notes, the scanner's echo).
#pragma once

#include <cstdio>

// Texts printed beside the command's own output (library notes, the scanner's echo of a byte it does
// not match, the console printer's texts, a refused line's syntax error). They go to standard output,
// except while standard output carries a JSON document, so that document stays whole; then they go to
// standard error.
FILE* strayTextStream();
void printStrayText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A stray note without a line end of its own ("Invalid controller"): the next text on its stream begins
// on a new line unless it begins with one.
void printStrayLineStart(const char* text);
// Called by the printers before a text on the stream: ends the line a stray note left open there, unless
// the text begins with a line end (standard output when no stream is named).
void closeStrayLine(const char* next, FILE* stream = stdout);
