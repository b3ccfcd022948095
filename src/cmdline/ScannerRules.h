// The rule actions of the generated scanner.
#pragma once

// The rule actions of the generated scanner. Each returns the code the scanner hands to the grammar
// (0 from onPunctuation/onSeparator: skip and scan on) and may ask for a new scanner state.

#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Types.h"

class ScanSession;

// Per-handle data: the line's session and the heap texts handed out as values, freed with the handle.
struct ScanExtra {
    explicit ScanExtra(ScanSession* s) : session(s) {}
    ~ScanExtra();
    ScanSession* session;
    std::vector<char*> texts;
};

enum ScanState { SCAN_INITIAL = 0, SCAN_NORMAL = 1, SCAN_VALUE = 2 };

char* keepText(ScanExtra* extra, const char* text);

int onFirstWord(ScanExtra* extra, const char* text, char** value, int* state);
int onWord(ScanExtra* extra, const char* text, char** value, int* state);
int onPunctuation(ScanExtra* extra, const char* text, char** value);
void onNewline(ScanExtra* extra);
int onPlain(ScanExtra* extra, const char* text, char** value, u16 code);
int onNumber(ScanExtra* extra, const char* text, char** value);
// inValue: the sign stands in the value state, so a value is due after it.
int onAssignment(ScanExtra* extra, const char* text, char** value, u16 code, bool inValue, int* state);
int onBracketed(ScanExtra* extra, const char* text, char** value, u16 code);
int onQuoted(ScanExtra* extra, const char* text, char** value);
int onSeparator(ScanExtra* extra, const char* text, char** value, u16 code);
int onValue(ScanExtra* extra, const char* text, char** value, int* state);
