// Recording helpers of the object-syntax grammar: every rule action records into the command object
// through these, so the conventions (entry texts, object limits, ranges, drive lists) live in one place.
#pragma once

#include "core/Types.h"

#include <cstddef>

class CmdObject;

namespace obcl {

// How an object-appending action checks the limit of 255 entries per object kind.
enum LimitCheck {
    LIMIT_APPEND_COUNT, // append, then refuse when the count exceeds 255 (the 256th is refused)
    LIMIT_COUNT_APPEND, // refuse when the count before appending exceeds 255 (the 257th is refused)
};

// Which refusal text a limit check prints.
enum RangeMessage {
    MSG_RANGE,       // "Invalid object range or count"
    MSG_RANGE_BLANK, // "Invalid object range or count " (trailing blank)
};

constexpr u32 kObjectLimit = 255;

void setCommandObject(CmdObject* object);
void resetState();

// Scanner and error report, as the generated parser calls them.
int nextToken(char** value, void* scanner);
void syntaxError(void* scanner, const char* message);

// Line frame and command settings.
void beginLine();
void markObjectSyntax();
void markControllerPath();
void setObjectKind(u32 kind);
void setCommand(u16 command);
void setSub(u16 sub);
void setVerb(u16 command, u16 sub);
void setOutputMode(u32 mode);
void setPageLength(u32 lines);
void setPageLengthText(const char* number);

// Entries.
void add(u16 key, const char* text);
void addCode(u16 key, u16 code);
void addAll(u16 key);
// The enclosure entry of a drive given without one (TOKEN_OBJ_ENCLOSURE unless said).
void addNoEnclosure();
void addNoEnclosure(u16 key);
void addHelpTag(u16 tag);
void finishHelp(u16 sub, u16 kindTag);
void addNames(const char* text);
void addCopybackTarget(const char* enclosure, const char* slot);
void addForeignKey(const char* key);
int addObject(u16 key, const char* text, LimitCheck check, RangeMessage message);
int addRange(u16 key, const char* range, LimitCheck check, RangeMessage message);

// Drive lists.
void resetDriveCount();
void beginDriveList();
void setCurrentEnclosure(const char* enclosure);
int addDrive(const char* slot, const char* enclosure);
int addDriveRange(const char* range, const char* enclosure);
void addDriveCount(u16 key);

// Value texts (heap copies, owned by the parse like the scanner's word copies).
char* codeText(u16 code);
// The text of an absent enclosure in a drive list; the drive-list actions know it by its address.
char* noEnclosureText();
char* remainingText();
char* sizeText(const char* number, u16 unit);

// Splits a range word "a-b" into its two ends, read like atoi but saturating at the int limits.
void splitRange(const char* range, long long* low, long long* high);

} // namespace obcl

// Token names in syntax error messages: the undefined token reads "$undefined".
std::ptrdiff_t obclTokenName(char* result, const char* name);
