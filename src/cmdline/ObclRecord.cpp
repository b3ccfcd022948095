// Recording helpers of the object-syntax grammar.
#include "cmdline/ObclRecord.h"

#include "cmdline/ObclParse.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace obcl {
namespace {

const char* const kRangeMessages[] = {"Invalid object range or count", "Invalid object range or count "};

CmdObject* g_command = nullptr;
LinkedList<KeyValue*>* g_list = nullptr;
void* g_scanner = nullptr;
// Drive lists: the enclosure a slot without one takes (none until a drive names one), and the drives
// since the list began.
std::string g_currentEnclosure;
bool g_currentIsNone = true;
u32 g_driveCount = 0;
// The one text of an absent enclosure in a drive list; known by its address, so that a typed 65535
// stays a number.
char g_noEnclosureText[] = "65535";
// Texts made for nonterminal values; they live until the next line starts.
std::vector<std::unique_ptr<char[]>> g_values;

char* keep(const char* text) {
    static char empty[1] = "";
    size_t n = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[n]);
    if (!copy) {
        return empty;
    }
    std::memcpy(copy.get(), text, n);
    g_values.push_back(std::move(copy));
    return g_values.back().get();
}

u32 countOf(u16 key) {
    return g_list ? ObjectListView(g_list).countObjects(key) : 0;
}

int refuse(RangeMessage message) {
    syntaxError(g_scanner, kRangeMessages[message]);
    return -1;
}

// Digits read like atoi, but saturating instead of overflowing.
long long readNumber(const char*& p) {
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
        ++p;
    }
    return value;
}

// Sets a member of the command being recorded, when there is one.
template <class Owner, class T, class V> void setOnCommand(void (Owner::*set)(T), V value) {
    if (g_command) {
        (g_command->*set)(value);
    }
}

} // namespace

void setCommandObject(CmdObject* object) {
    g_command = object;
}

void resetState() {
    g_currentEnclosure.clear();
    g_currentIsNone = true;
    g_driveCount = 0;
    g_values.clear();
}

int nextToken(char** value, void* scanner) {
    g_scanner = scanner;
    return scanNextToken(value, scanner);
}

void syntaxError(void* scanner, const char* message) {
    objectSyntaxError(scanner, message);
}

void beginLine() {
    g_values.clear();
    g_list = g_command ? g_command->getObjectList() : nullptr;
    markObjectSyntax();
}

void markObjectSyntax() {
    setOnCommand(&CmdObject::setObjectSyntax, 1);
}

void markControllerPath() {
    markObjectSyntax();
    setObjectKind(1);
}

void setObjectKind(u32 kind) {
    setOnCommand(&CmdObject::setObjectKind, kind);
}

void setCommand(u16 command) {
    setOnCommand(&CmdObject::setCommandId, command);
}

void setSub(u16 sub) {
    setOnCommand(&CmdObject::setSubCommandId, sub);
}

void setVerb(u16 command, u16 sub) {
    setCommand(command);
    setSub(sub);
}

void setOutputMode(u32 mode) {
    setOnCommand(&CmdObject::setOutputMode, mode);
}

void setPageLength(u32 lines) {
    setOnCommand(&CmdObject::setPageLength, lines);
}

void setPageLengthText(const char* number) {
    setPageLength(static_cast<u32>(std::strtol(number, nullptr, 10)));
}

namespace {

void addMarked(u16 key, const char* text, ObjectMark mark) {
    KeyValue* entry = g_list ? new (std::nothrow) KeyValue(key, text ? text : "", mark) : nullptr;
    if (entry) {
        g_list->add(entry);
    }
}

} // namespace

void add(u16 key, const char* text) {
    addMarked(key, text, ObjectMark::NONE);
}

void addCode(u16 key, u16 code) {
    add(key, intToText(code));
}

void addAll(u16 key) {
    addMarked(key, intToText(TOKEN_OBJ_ALL), ObjectMark::ALL);
}

void addNoEnclosure() {
    addNoEnclosure(TOKEN_OBJ_ENCLOSURE);
}

void addNoEnclosure(u16 key) {
    addMarked(key, intToText(kNoEnclosure), ObjectMark::NO_ENCLOSURE);
}

namespace {

// A drive-list enclosure: the absent one, or a number typed.
void addEnclosure(u16 key, const char* text) {
    if (text == g_noEnclosureText) {
        addNoEnclosure(key);
    } else {
        add(key, text);
    }
}

} // namespace

void addHelpTag(u16 tag) {
    addCode(TOKEN_HELP_TAG, tag);
}

void finishHelp(u16 sub, u16 kindTag) {
    setVerb(TOKEN_HELP_OBCLI, sub);
    addHelpTag(kindTag);
}

void addNames(const char* text) {
    std::string all = text ? text : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        if (end > start) {
            add(TOKEN_NAME, all.substr(start, end - start).c_str());
        }
        start = end + 1;
    }
}

void addCopybackTarget(const char* enclosure, const char* slot) {
    add(TOKEN_COPYBACK, "");
    if (enclosure) {
        addEnclosure(TOKEN_ENCDEVID, enclosure);
    } else {
        addNoEnclosure(TOKEN_ENCDEVID);
    }
    add(TOKEN_PD, slot);
}

void addForeignKey(const char* key) {
    add(TOKEN_KEY, key);
}

int addObject(u16 key, const char* text, LimitCheck check, RangeMessage message) {
    if (check == LIMIT_COUNT_APPEND && countOf(key) > kObjectLimit) {
        return refuse(message);
    }
    add(key, text);
    if (check == LIMIT_APPEND_COUNT && countOf(key) > kObjectLimit) {
        return refuse(message);
    }
    return 0;
}

void splitRange(const char* range, long long* low, long long* high) {
    const char* p = range ? range : "";
    long long first = readNumber(p);
    const char* dash = std::strchr(p, '-');
    long long second = 0;
    if (dash) {
        p = dash + 1;
        second = readNumber(p);
    }
    if (first > second) {
        std::swap(first, second);
    }
    *low = first;
    *high = second;
}

int addRange(u16 key, const char* range, LimitCheck check, RangeMessage message) {
    long long low = 0;
    long long high = 0;
    splitRange(range, &low, &high);
    // Every member is checked against the limit, so the loop ends within 257 members.
    for (long long n = low; n <= high; ++n) {
        if (addObject(key, intToText(static_cast<int>(n)), check, message) != 0) {
            return -1;
        }
    }
    return 0;
}

void resetDriveCount() {
    g_driveCount = 0;
}

void beginDriveList() {
    g_currentEnclosure.clear();
    g_currentIsNone = true;
    g_driveCount = 0;
}

void setCurrentEnclosure(const char* enclosure) {
    g_currentIsNone = enclosure == g_noEnclosureText;
    const char* p = enclosure ? enclosure : "";
    g_currentEnclosure = g_currentIsNone ? std::string() : intToText(static_cast<int>(readNumber(p)));
}

int addDrive(const char* slot, const char* enclosure) {
    std::string slotText = slot ? slot : "";
    add(TOKEN_OBJ_PD, slotText.c_str());
    if (enclosure) {
        addEnclosure(TOKEN_OBJ_ENCLOSURE, enclosure);
    } else if (g_currentIsNone) {
        addNoEnclosure();
    } else {
        add(TOKEN_OBJ_ENCLOSURE, g_currentEnclosure.c_str());
    }
    ++g_driveCount;
    if (countOf(TOKEN_OBJ_PD) > kObjectLimit || countOf(TOKEN_OBJ_ENCLOSURE) > kObjectLimit) {
        return refuse(MSG_RANGE_BLANK);
    }
    return 0;
}

int addDriveRange(const char* range, const char* enclosure) {
    long long low = 0;
    long long high = 0;
    splitRange(range, &low, &high);
    for (long long n = low; n <= high; ++n) {
        std::string slot = intToText(static_cast<int>(n));
        if (addDrive(slot.c_str(), enclosure) != 0) {
            return -1;
        }
    }
    return 0;
}

void addDriveCount(u16 key) {
    add(key, intToText(static_cast<int>(g_driveCount)));
}

char* codeText(u16 code) {
    return keep(intToText(code));
}

char* noEnclosureText() {
    return g_noEnclosureText;
}

char* remainingText() {
    return keep("REMAINING");
}

char* sizeText(const char* number, u16 unit) {
    return keep(sizeToBlockText(number, unit));
}

} // namespace obcl

std::ptrdiff_t obclTokenName(char* result, const char* name) {
    std::string text = name ? name : "";
    if (text == "\"invalid token\"") {
        text = "$undefined";
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    if (result) {
        std::memcpy(result, text.c_str(), text.size() + 1);
    }
    return static_cast<std::ptrdiff_t>(text.size());
}

void setObclCommandObject(CmdObject* object) {
    obcl::setCommandObject(object);
}

void resetObclParserState() {
    obcl::resetState();
}
