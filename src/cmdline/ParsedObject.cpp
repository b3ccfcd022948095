// The parsed-command base and the command objects of the object syntax.
#include "cmdline/ParsedObject.h"

#include <cstdlib>

ParsedObject::~ParsedObject() {}

KeyValue& KeyValue::operator=(const KeyValue& other) {
    if (this != &other) {
        key = other.key;
        value = other.value;
        mark = other.mark;
    }
    return *this;
}

int KeyValue::getIntValue() const {
    return atoi(value.c_str());
}

int getKeyValueInt(const KeyValue& option) {
    return option.getIntValue();
}

i64 KeyValue::getInt64Value() const {
    return atoll(value.c_str());
}

int getObjectNumber(KeyValue* entry) {
    return entry ? entry->getIntValue() : 0;
}

u8 getObjectNumberByte(KeyValue* entry) {
    return (u8)(getObjectNumber(entry) & 0xFF);
}

bool isAllObjects(KeyValue* entry) {
    return entry && entry->getMark() == ObjectMark::ALL;
}

bool isNoEnclosure(KeyValue* entry) {
    return entry && entry->getMark() == ObjectMark::NO_ENCLOSURE;
}

CmdObject::CmdObject()
    : ParsedObject(0xFFFF, ADAPTER_NONE), objectKind(0), reservedWord(0), subCommandId(0), reservedByte(0),
      objectList(new LinkedList<KeyValue*>()), outputMode(OUTPUT_TEXT), pageLength(0) {}

CmdObject::CmdObject(const CmdObject* source, u8 controller)
    : ParsedObject(source->getCommandId(), controller), objectKind(source->objectKind),
      reservedWord(source->reservedWord), subCommandId(source->subCommandId),
      reservedByte(source->reservedByte), objectList(new LinkedList<KeyValue*>()),
      outputMode(source->outputMode), pageLength(source->pageLength) {
    setObjectSyntax(source->isObjectSyntax());
    if (source->objectList) {
        for (KeyValue* entry : *source->objectList) {
            objectList->push_back(entry);
        }
    }
}

CmdObject::~CmdObject() {
    delete objectList;
}

ParsedObject* CmdObject::clone() {
    return new CmdObject();
}

RecordedEntries::~RecordedEntries() {
    for (KeyValue* entry : entries) {
        delete entry;
    }
}

void RecordedEntries::take(const LinkedList<KeyValue*>* list, u32 from) {
    if (list == nullptr) {
        return;
    }
    u32 position = 0;
    for (KeyValue* entry : *list) {
        if (position++ >= from) {
            entries.push_back(entry);
        }
    }
}

u32 ObjectListView::getCount() const {
    return list ? list->size() : 0;
}

u32 ObjectListView::countOfType(u32 key) const {
    u32 n = 0;
    if (list) {
        for (KeyValue* entry : *list) {
            if (entry && entry->getKey() == key)
                ++n;
        }
    }
    return n;
}

KeyValue* ObjectListView::getAt(u32 index) const {
    if (!list)
        return nullptr;
    u32 i = 0;
    for (KeyValue* entry : *list) {
        if (i++ == index)
            return entry;
    }
    return nullptr;
}

KeyValue* ObjectListView::findOfType(u32 key, u32 n) const {
    if (!list)
        return nullptr;
    u32 seen = 0;
    for (KeyValue* entry : *list) {
        if (entry && entry->getKey() == key) {
            if (seen == n)
                return entry;
            ++seen;
        }
    }
    return nullptr;
}
