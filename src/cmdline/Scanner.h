// The scanner session of one command line and the entry points of the generated scanner.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "core/List.h"
#include "core/Types.h"

class Token;

// 0 while the legacy keyword table is in use, 1 once the parse driver has switched to the object syntax.
extern u8 objectSyntaxMode;

// The scanner state of one command line. Every parse attempt of the line (the legacy attempt, the
// object attempt, the help fallback) scans through the same session, so an attempt starts with the
// lookup context and value flags that the one before left; the next line starts from a new session.
class ScanSession {
public:
    ScanSession() {}
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    // Back to the state of a new session; a token list still held is deleted.
    void reset();

    // Makes text the input and starts a new token list (capacity 4); a list still held is deleted.
    void startInput(const char* text);
    // Copies at most max bytes of what is left of the input; 0 at the end.
    int readInput(char* buffer, int max);

    // The token list of the current attempt (null once taken or dropped).
    ArrayList<Token*>* tokenList() const { return tokens; }
    // Hands the list to the caller.
    ArrayList<Token*>* takeTokenList();
    // Deletes every token of the list in order, then the list.
    void dropTokenList();

    // The scanner's echo of bytes no rule matches, and the grammar's messages, are held across the
    // attempts of the line until its output stream is known. Release prints the echo, then the
    // messages, to stream and forgets both; a null stream only forgets them. A line that names a
    // security key, a passphrase or an old one echoes nothing.
    void holdEcho(const char* text, size_t length) { heldEcho.append(text, length); }
    void holdMessage(const std::string& text) { heldMessages += text; }
    void markSecret() { secretOnLine = true; }
    void releaseHeld(FILE* stream);

    // Text of the last word handed to a grammar.
    const std::string& lastText() const { return lastWord; }
    void setLastText(const std::string& text) { lastWord = text; }

    // The lookup context and the value flags (0 or 1 each) of the keyword lookup.
    u32 lookupContext = 0;
    u8 keywordCheckPending = 0;
    u8 valueKeywordSeen = 0;
    u8 valueAfterAssignment = 0;
    // "key=" stood before a blank: the free text that follows is no value of the key.
    u8 valueMissing = 0;

private:
    std::string input;
    size_t inputPos = 0;
    ArrayList<Token*>* tokens = nullptr;
    std::string lastWord;
    // Bytes no scanner rule matched, in order, since the line's first attempt.
    std::string heldEcho;
    std::string heldMessages;
    // The line names a key or passphrase: its stray bytes may be pieces of one and are never echoed.
    bool secretOnLine = false;
};

// One scanner handle per parse attempt, scanning the session's input.
int createScanner(ScanSession* session, void** scanner);
void destroyScanner(void* scanner);
// The session a handle scans for.
ScanSession* scannerSession(void* scanner);

// Scans the next word: returns its token code (0 at the end of the input) and stores the word's text
// in *value. The texts belong to the scanner handle and are freed with it.
int scanNextToken(char** value, void* scanner);

int scannerWrap();

// Deletes every token of the list in order, then the list.
void deleteTokenList(ArrayList<Token*>* list);

// Looks word up in the active table with the given context. token starts as TOKEN_UNKNOWN; next is
// only written when a row matches; flag is always 0.
void lookupKeyword(u32 context, const char* word, u16* token, u8* flag, u32* next);

void trimRight(char* text);
void trimLeft(char* text);
char* skipLeadingDash(char* text);

// Tests and fuzzing only: objectSyntaxMode back to its start value.
void resetScannerState();
