// The rule actions of the generated scanner: keyword lookup, values and state changes.
#include "cmdline/ScannerRules.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdline/Keywords.h"
#include "cmdline/Scanner.h"
#include "cmdline/Token.h"

// Turns the text matched by a scanner rule into a token for the session's list and a code for the
// grammar. An action trims the text, may look it up in the active keyword table, appends a token
// and passes the text through hand, which settles the returned code. List and grammar can differ:
// a word that onFirstWord or onWord cannot find is handed on but not listed. The first word picks
// the lookup context for the words after it, and flags in the session carry what a keyword expects
// across the assignment sign to its value.
u8 objectSyntaxMode = 0;

namespace {

// Folds only ASCII letters, so the result does not depend on the locale. The end test follows the
// inequality test, so a prefix such as "ab" against "abc" has already failed at the third byte.
bool sameWord(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = (unsigned char)*a;
        unsigned char y = (unsigned char)*b;
        if (x >= 'a' && x <= 'z')
            x = (unsigned char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = (unsigned char)(y - 'a' + 'A');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const char* text) {
    std::string s(text);
    size_t b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    size_t e = s.size();
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The word as the keyword lookup sees it: one leading '-' dropped in legacy mode.
std::string lookupForm(const std::string& word) {
    // Only one dash goes: "-x" becomes "x", while "--x" becomes "-x" and is looked up with that
    // dash.
    if (!objectSyntaxMode && !word.empty() && word[0] == '-') {
        return word.substr(1);
    }
    return word;
}

// Takes ownership of value through the new token, so the caller must not use value afterwards.
// Without a list, as after takeTokenList, token and value are deleted at once.
void appendToken(ScanExtra* extra, u16 code, TokenValue* value) {
    Token* token = new Token(code, value);
    ArrayList<Token*>* list = extra->session->tokenList();
    if (!list) {
        delete token;
        return;
    }
    u32 before = list->size();
    list->add(token);
    // An unchanged size means the list did not take the token, which would otherwise leak.
    if (list->size() == before) {
        delete token;
    }
}

// Last step of the actions that return a word: it stores the text for the grammar and for error
// messages. It changes only the returned code; a token appended before keeps its own, so a free
// text after "key= " is listed as TOKEN_ALPHANUM_CONSTANT but handed on as TOKEN_UNKNOWN.
int hand(ScanExtra* extra, char** value, const std::string& text, int code) {
    ScanSession* s = extra->session;
    // A free text standing apart from "key=" is no value of the key.
    if (s->valueMissing && code == TOKEN_ALPHANUM_CONSTANT) {
        code = TOKEN_UNKNOWN;
    }
    // The mark lasts for one word. onAssignment therefore sets it after its own call to this
    // method, or it would be lost here.
    s->valueMissing = 0;
    *value = keepText(extra, text.c_str());
    s->setLastText(text);
    return code;
}

int appendText(ScanExtra* extra, char** value, const std::string& text, u16 code) {
    appendToken(extra, code, new TokenValueStr(text));
    return hand(extra, value, text, code);
}

u16 find(ScanExtra* extra, const std::string& word, u32* next) {
    u16 token;
    u8 flag;
    lookupKeyword(extra->session->lookupContext, word.c_str(), &token, &flag, next);
    return token;
}

} // namespace

ScanExtra::~ScanExtra() {
    for (char* t : texts)
        free(t);
}

// The copy lives until the ScanExtra is destroyed, so values handed to the grammar must not be
// used after that. With a null extra nobody records the copy and the caller has to free it.
char* keepText(ScanExtra* extra, const char* text) {
    char* copy = strdup(text);
    if (copy && extra) {
        extra->texts.push_back(copy);
    }
    return copy;
}

// The first matching row wins, so row order decides when a word stands under both the given
// context and CONTEXT_ANY. Without a match next keeps its old value, which is why callers preset
// it.
void lookupKeyword(u32 context, const char* word, u16* token, u8* flag, u32* next) {
    *token = TOKEN_UNKNOWN;
    *flag = 0;
    const KeywordTable& table = activeKeywordTable();
    for (u32 i = 0; i < table.count; ++i) {
        const KeywordEntry& row = table.rows[i];
        if (row.context != context && row.context != CONTEXT_ANY) {
            continue;
        }
        if (sameWord(row.word, word)) {
            *token = row.token;
            *next = row.next;
            return;
        }
    }
}

void trimRight(char* text) {
    size_t n = strlen(text);
    while (n > 0 && isBlank(text[n - 1]))
        text[--n] = 0;
}

void trimLeft(char* text) {
    size_t b = 0;
    while (text[b] && isBlank(text[b]))
        ++b;
    // The ranges overlap, hence memmove; the extra byte carries the terminator. For "  ab" b is 2
    // and three bytes move.
    if (b)
        memmove(text, text + b, strlen(text + b) + 1);
}

char* skipLeadingDash(char* text) {
    return text[0] == '-' ? text + 1 : text;
}

ScanSession::~ScanSession() {
    dropTokenList();
}

void ScanSession::reset() {
    dropTokenList();
    input.clear();
    inputPos = 0;
    lastWord.clear();
    heldEcho.clear();
    heldMessages.clear();
    secretOnLine = false;
    lookupContext = 0;
    keywordCheckPending = 0;
    valueKeywordSeen = 0;
    valueAfterAssignment = 0;
    valueMissing = 0;
}

// Unlike reset, this keeps the lookup context, the flags and the held output, which the next
// attempt on the same line inherits.
void ScanSession::startInput(const char* text) {
    dropTokenList();
    input = text ? text : "";
    inputPos = 0;
    tokens = new ArrayList<Token*>(4);
}

// Hands out the input in pieces without a terminator: with 10 bytes left and max 8, successive
// calls return 8, 2 and 0.
int ScanSession::readInput(char* buffer, int max) {
    if (max <= 0 || inputPos >= input.size())
        return 0;
    size_t n = input.size() - inputPos;
    if (n > (size_t)max)
        n = (size_t)max;
    memcpy(buffer, input.data() + inputPos, n);
    inputPos += n;
    return (int)n;
}

ArrayList<Token*>* ScanSession::takeTokenList() {
    ArrayList<Token*>* list = tokens;
    // Forgetting the pointer keeps the destructor and the next startInput from deleting a list the
    // caller now owns.
    tokens = nullptr;
    return list;
}

void ScanSession::dropTokenList() {
    deleteTokenList(tokens);
    tokens = nullptr;
}

void ScanSession::releaseHeld(FILE* stream) {
    // The secret mark holds back only the echo; held messages are still printed.
    if (stream && !heldEcho.empty() && !secretOnLine) {
        fwrite(heldEcho.data(), 1, heldEcho.size(), stream);
    }
    if (stream && !heldMessages.empty()) {
        fwrite(heldMessages.data(), 1, heldMessages.size(), stream);
    }
    heldEcho.clear();
    heldMessages.clear();
    secretOnLine = false;
}

int scannerWrap() {
    return 1;
}

void deleteTokenList(ArrayList<Token*>* list) {
    deleteWithEntries(list);
}

void resetScannerState() {
    objectSyntaxMode = 0;
}

// An unknown word returns early and leaves context and scanner state as they were. A known one
// sets the context that later words are looked up in.
int onFirstWord(ScanExtra* extra, const char* text, char** value, int* state) {
    ScanSession* s = extra->session;
    std::string word = lookupForm(trimmed(text));
    u32 next = 0;
    u16 token = find(extra, word, &next);
    if (token == TOKEN_UNKNOWN) {
        return hand(extra, value, word, token);
    }
    s->lookupContext = next;
    switch (token) {
    case TOKEN_SET_LDPROPERTY:
    case TOKEN_ADPFRNCFG:
    case TOKEN_CHANGESECURITYKEY:
    case TOKEN_CREATESECURITYKEY:
    case TOKEN_SET_KEYID:
    case TOKEN_VERIFYSECURITYKEY:
    case TOKEN_SNAPSHOT:
    case TOKEN_CFGVELOTIERADD:
        // Makes onValue check the next value against the keyword table, and lets onWord enter the
        // value state after a name or path keyword.
        s->keywordCheckPending = 1;
        *state = SCAN_NORMAL;
        break;
    case TOKEN_ADPSETSASA:
    case TOKEN_ADPSETSUBOEMID:
        *state = SCAN_VALUE;
        break;
    case TOKEN_LEGACY:
        s->keywordCheckPending = 1;
        *state = SCAN_VALUE;
        break;
    default:
        *state = SCAN_NORMAL;
        break;
    }
    return appendText(extra, value, word, token);
}

int onWord(ScanExtra* extra, const char* text, char** value, int* state) {
    ScanSession* s = extra->session;
    std::string word = lookupForm(trimmed(text));
    u32 next = NEXT_NONE;
    u16 token = find(extra, word, &next);
    if (token == TOKEN_UNKNOWN) {
        return hand(extra, value, word, token);
    }
    appendToken(extra, token, new TokenValueStr(word));
    // Marked as soon as the keyword is recognised, before the scanner reaches the bytes that
    // follow it.
    switch (token) {
    case TOKEN_SECURITYKEY:
    case TOKEN_PASSPHRASE:
    case TOKEN_OLDSECURITYKEY:
    case TOKEN_OLDPASSPHRASE:
        s->markSecret();
        break;
    default:
        break;
    }
    switch (token) {
    case TOKEN_NAME:
    case TOKEN_FILEPATH:
    case TOKEN_SOURCE_PATH:
        s->valueKeywordSeen = 1;
        // A name or path keyword leads straight to the value state only while a keyword check is
        // pending. Otherwise valueKeywordSeen waits for onAssignment to make that switch.
        if (s->keywordCheckPending == 1)
            *state = SCAN_VALUE;
        break;
    case TOKEN_KEYID:
    case TOKEN_SECURITYKEY:
        s->valueKeywordSeen = 1;
        s->keywordCheckPending = 1;
        *state = SCAN_VALUE;
        break;
    case TOKEN_LEGACY:
    case TOKEN_OLDSECURITYKEY:
    case TOKEN_PASSPHRASE:
        s->keywordCheckPending = 1;
        *state = SCAN_VALUE;
        break;
    case TOKEN_STARTOFFSET:
    case TOKEN_ENDOFFSET:
    case TOKEN_SNAPSHOT_NAME:
    case TOKEN_VIEW_NAME:
        *state = SCAN_VALUE;
        break;
    default:
        if (next == NEXT_VALUE)
            *state = SCAN_VALUE;
        break;
    }
    return hand(extra, value, word, token);
}

int onPunctuation(ScanExtra* extra, const char* text, char** value) {
    if (!objectSyntaxMode)
        return 0;
    std::string t = trimmed(text);
    // The list gets TOKEN_NEGATIVE_NUMBER while the grammar gets TOKEN_UNKNOWN.
    appendToken(extra, TOKEN_NEGATIVE_NUMBER, new TokenValueStr(t));
    return hand(extra, value, t, TOKEN_UNKNOWN);
}

void onNewline(ScanExtra* extra) {
    extra->session->lookupContext = 0;
}

int onPlain(ScanExtra* extra, const char* text, char** value, u16 code) {
    return appendText(extra, value, trimmed(text), code);
}

int onNumber(ScanExtra* extra, const char* text, char** value) {
    std::string t = trimmed(text);
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // the test below.
    errno = 0;
    const long number = strtol(t.c_str(), nullptr, 10);
    // Covers both widths of long: where it has 64 bits, 4294967297 fails the comparison and is
    // stored as 1 with exact false; where it has 32, strtol reports ERANGE.
    const bool exact = errno != ERANGE && number <= INT32_MAX;
    appendToken(extra, TOKEN_NUMBER, new TokenValueInt((i32)number, exact));
    return hand(extra, value, t, TOKEN_NUMBER);
}

int onAssignment(ScanExtra* extra, const char* text, char** value, u16 code, bool inValue, int* state) {
    ScanSession* s = extra->session;
    bool expectsValue = inValue || s->valueKeywordSeen == 1;
    int r = appendText(extra, value, trimmed(text), code);
    // The value follows the sign directly; after a blank the key has none, and the next word is
    // scanned as a word of its own.
    bool blankAfter = text[0] && isBlank(text[strlen(text) - 1]);
    if (expectsValue && blankAfter) {
        s->valueMissing = 1;
        s->keywordCheckPending = 0;
        s->valueAfterAssignment = 0;
        *state = SCAN_NORMAL;
    } else if (s->valueKeywordSeen == 1) {
        s->valueAfterAssignment = 1;
        *state = SCAN_VALUE;
    }
    s->valueKeywordSeen = 0;
    return r;
}

// The text must include both delimiters, since one byte is cut from each end. Blanks inside them
// go too: "[ 5 ]" gives "5".
int onBracketed(ScanExtra* extra, const char* text, char** value, u16 code) {
    std::string t = trimmed(text);
    return appendText(extra, value, trimmed(t.substr(1, t.size() - 2).c_str()), code);
}

int onQuoted(ScanExtra* extra, const char* text, char** value) {
    std::string t = trimmed(text);
    // Blanks inside the quotes are part of the value and stay.
    return appendText(extra, value, t.substr(1, t.size() - 2), TOKEN_ALPHANUM_CONSTANT);
}

int onSeparator(ScanExtra* extra, const char* text, char** value, u16 code) {
    if (!objectSyntaxMode)
        return 0;
    return appendText(extra, value, trimmed(text), code);
}

int onValue(ScanExtra* extra, const char* text, char** value, int* state) {
    ScanSession* s = extra->session;
    std::string t = trimmed(text);
    // With no check pending the text is taken as it stands, even if it spells a keyword.
    if (s->keywordCheckPending != 1) {
        *state = SCAN_NORMAL;
        return appendText(extra, value, t, TOKEN_ALPHANUM_CONSTANT);
    }
    s->keywordCheckPending = 0;
    u32 next = NEXT_NONE;
    // The dash is dropped only for the lookup; the token and the grammar receive the text as
    // typed.
    u16 found = find(extra, lookupForm(t), &next);
    u16 code = TOKEN_ALPHANUM_CONSTANT;
    *state = SCAN_NORMAL;
    switch (found) {
    case TOKEN_HELP:
    case TOKEN_HELP_SHT:
    case TOKEN_Q_MARK:
    case TOKEN_KEYID:
        code = found;
        break;
    case TOKEN_PAGE:
    case TOKEN_PAGEBRK:
    case TOKEN_SILENT:
    case TOKEN_NOLOG:
    case TOKEN_JSON:
        // These words count as keywords only when no assignment was recorded before them; directly
        // after "name=" the same word is the value.
        code = s->valueAfterAssignment == 0 ? found : (u16)TOKEN_ALPHANUM_CONSTANT;
        break;
    case TOKEN_APP_LOG_FILE_NAME:
        // This keyword takes a value itself, so the scanner stays in the value state for one more
        // text.
        code = found;
        *state = SCAN_VALUE;
        break;
    default:
        break;
    }
    s->valueAfterAssignment = 0;
    return appendText(extra, value, t, code);
}
