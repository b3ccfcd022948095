// Base of every parsed command, and the command objects and key=value options of the object syntax.
#pragma once

#include <string>
#include <vector>

#include "core/List.h"
#include "core/Selectors.h"
#include "core/Types.h"

// Base of every parsed command: its command token id, adapter and object-syntax flag.
class ParsedObject {
public:
    ParsedObject(u16 commandId, u8 adapter) : commandId(commandId), adapter(adapter), objectSyntax(0) {}
    virtual ParsedObject* clone() = 0;
    virtual ~ParsedObject() = 0;

    u16 getCommandId() const { return commandId; }
    void setCommandId(u16 id) { commandId = id; }
    u8 getAdapter() const { return adapter; }
    void setAdapter(u8 value) { adapter = value; }
    u8 isObjectSyntax() const { return objectSyntax; }
    void setObjectSyntax(u32 flag) { objectSyntax = flag ? 1 : 0; }

protected:
    ParsedObject(const ParsedObject&) = default;
    ParsedObject& operator=(const ParsedObject&) = default;

private:
    u16 commandId;
    u8 adapter;
    u8 objectSyntax;
};

// What an entry stands for when the grammar made it rather than a number typed: every object of its kind
// (text "581") or a drive without enclosure (text "65535"). A typed number never carries a mark, so it
// names only the object of that number.
enum class ObjectMark : u8 { NONE, ALL, NO_ENCLOSURE };

// One object of the path or one property of an object-syntax command.
class KeyValue {
public:
    KeyValue(u16 key, const std::string& value, ObjectMark mark = ObjectMark::NONE)
        : key(key), value(value), mark(mark) {}
    KeyValue(const KeyValue&) = default;
    virtual ~KeyValue() {}
    // Takes the other pair's token id, text and mark; the two stay independent afterwards.
    KeyValue& operator=(const KeyValue& other);

    u16 getKey() const { return key; }
    std::string getValue() const { return value; }
    int getIntValue() const;
    // The value text itself, writable.
    std::string& getValueRef() { return value; }
    const char* getValueText() const { return value.c_str(); }
    // The text as a signed decimal number the way atoll reads it: blanks, a sign, digits; 0 without any.
    i64 getInt64Value() const;
    ObjectMark getMark() const { return mark; }

private:
    u16 key;
    std::string value;
    ObjectMark mark;
};

// The option's text read as a decimal integer.
int getKeyValueInt(const KeyValue& option);

int getObjectNumber(KeyValue* entry);
u8 getObjectNumberByte(KeyValue* entry);
// The entry is the grammar's "all" of its kind (CALL, EALL, SALL, VALL, PALL, dall, fall, drives=all).
bool isAllObjects(KeyValue* entry);
// The entry is the enclosure of a drive given without one.
bool isNoEnclosure(KeyValue* entry);

// The object-syntax command. It owns its list but not the entries: per-controller copies share them.
class CmdObject : public ParsedObject {
public:
    enum : u32 { OUTPUT_JSON = 1, OUTPUT_TEXT = 2 };

    CmdObject();
    // The copy for one controller: same entries, a list of its own.
    CmdObject(const CmdObject* source, u8 controller);
    ~CmdObject() override;

    CmdObject(const CmdObject&) = delete;
    CmdObject& operator=(const CmdObject&) = delete;

    // A fresh command object (the object syntax copies only through the per-controller copy).
    ParsedObject* clone() override;

    u32 getObjectKind() const { return objectKind; }
    void setObjectKind(u32 v) { objectKind = v; }
    u32 getReservedWord() const { return reservedWord; }
    u16 getSubCommandId() const { return subCommandId; }
    void setSubCommandId(u16 v) { subCommandId = v; }
    u8 getReservedByte() const { return reservedByte; }
    LinkedList<KeyValue*>* getObjectList() const { return objectList; }
    u32 getOutputMode() const { return outputMode; }
    void setOutputMode(u32 v) { outputMode = v; }
    u32 getPageLength() const { return pageLength; }
    void setPageLength(u32 v) { pageLength = v; }

private:
    u32 objectKind;
    u32 reservedWord;
    u16 subCommandId;
    u8 reservedByte;
    LinkedList<KeyValue*>* objectList;
    u32 outputMode;
    u32 pageLength;
};

// The entries a parse recorded into a command object's list. They belong to whoever ran the parse, not to
// the command objects that point to them (the per-controller copies share them), and go with this holder.
class RecordedEntries {
public:
    RecordedEntries() {}
    ~RecordedEntries();
    RecordedEntries(const RecordedEntries&) = delete;
    RecordedEntries& operator=(const RecordedEntries&) = delete;

    // Takes the entries of the list from position `from` on.
    void take(const LinkedList<KeyValue*>* list, u32 from);

private:
    std::vector<KeyValue*> entries;
};

// Queries over an object list; never changes it.
class ObjectListView {
public:
    explicit ObjectListView(LinkedList<KeyValue*>* list) : list(list) {}

    u32 getCount() const;
    u32 size() const { return getCount(); }
    u32 countOfType(u32 key) const;
    u32 countObjects(u32 key) const { return countOfType(key); }
    // The caller keeps index below the count; past it the answer is null.
    KeyValue* getAt(u32 index) const;
    KeyValue* at(u32 index) const { return getAt(index); }
    // The n-th entry (from 0) with that key, or null.
    KeyValue* findOfType(u32 key, u32 n) const;
    KeyValue* getObject(u32 key, u32 n) const { return findOfType(key, n); }

private:
    LinkedList<KeyValue*>* list;
};
