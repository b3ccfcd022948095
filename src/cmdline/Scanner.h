#pragma once

#include <cstddef>
#include <cstdio>

#include "core/List.h"
#include "core/Types.h"

class Token;

// 0 while the legacy keyword table is in use, 1 once the parse driver has switched to the object syntax.
extern u8 objectSyntaxMode;

// One scanner handle per parse attempt.
int createScanner(void** scanner);
void destroyScanner(void* scanner);

// Scans the next word: returns its token code (0 at the end of the input) and stores the word's text
// in *value. The texts belong to the scanner handle and are freed with it.
int scanNextToken(char** value, void* scanner);

// Makes text the scanner's input and starts a new current token list (capacity 4).
void startScanInput(const char* text);
// Input callback: copies at most max bytes of what is left of the input; 0 at the end.
int readScannerInput(char* buffer, int max);
int scannerWrap();

// The token list of the current parse attempt (null once the driver has dropped it).
ArrayList<Token*>* currentTokenList();
void setCurrentTokenList(ArrayList<Token*>* list);
// Deletes every token of the list in order, then the list.
void deleteTokenList(ArrayList<Token*>* list);

// Looks word up in the active table with the given context. token starts as TOKEN_UNKNOWN; next is
// only written when a row matches; flag is always 0.
void lookupKeyword(u32 context, const char* word, u16* token, u8* flag, u32* next);

void trimRight(char* text);
void trimLeft(char* text);
char* skipLeadingDash(char* text);

// Text of the last word handed to a grammar.
const char* lastScannedText();

// The scanner's echo of bytes no rule matches is held, across the attempts of a line, until the line's
// output stream is known. Release prints it to stream and forgets it; a null stream only forgets it. A
// line that names a security key, a passphrase or an old one echoes nothing.
void holdScannerEcho(const char* text, size_t length);
void releaseScannerEcho(FILE* stream);

// Tests and fuzzing only: lookup context, value flags and objectSyntaxMode back to their start values.
void resetScannerState();
