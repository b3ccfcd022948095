// The plain controller properties of -AdpGetProp / -AdpSetProp.
#include "CpMgmt/CmdPro/controller/AdpPropertyTable.h"

#include "cmdline/TokenCodes.h"
#include "core/Messages.h"
#include "parsers/controller/AdpPropertyPo.h"
#include "raid/Adapter.h"

namespace {

// A getter of any width, its value widened.
template <class M> struct GetterOf;
template <class T> struct GetterOf<int (Adapter::*)(T*)> {
    typedef T Value;
};
template <auto Getter> int readWidened(Adapter* adapter, u32* out) {
    typename GetterOf<decltype(Getter)>::Value value{};
    int status = (adapter->*Getter)(&value);
    *out = static_cast<u32>(value);
    return status;
}

// A setter of any width, taking the value or its address; passed is the value it was given.
template <class M> struct SetterOf;
template <class T> struct SetterOf<int (Adapter::*)(T)> {
    typedef T Value;
    static int call(Adapter* adapter, int (Adapter::*setter)(T), T value) { return (adapter->*setter)(value); }
};
template <class T> struct SetterOf<int (Adapter::*)(const T*)> {
    typedef T Value;
    static int call(Adapter* adapter, int (Adapter::*setter)(const T*), T value) {
        return (adapter->*setter)(&value);
    }
};
template <auto Setter> int writeNarrowed(Adapter* adapter, u32 value, u32* passed) {
    typedef SetterOf<decltype(Setter)> Of;
    typename Of::Value narrowed = static_cast<typename Of::Value>(value);
    *passed = static_cast<u32>(narrowed);
    return Of::call(adapter, Setter, narrowed);
}

const PlainProperty kPlainProperties[] = {
#define PLAIN_PROPERTY(id, getter, getMessage, getWords, setter, setText, setWords, requirement)            \
    {id,      &readWidened<&Adapter::getter>, getMessage, W_##getWords, &writeNarrowed<&Adapter::setter>,   \
     setText, W_##setWords,                   REQ_##requirement},
#define READ_ONLY_PROPERTY(id, getter, getMessage, getWords, requirement)                                   \
    {id, &readWidened<&Adapter::getter>, getMessage, W_##getWords, nullptr, nullptr, W_NUMBER, REQ_##requirement},
#include "CpMgmt/CmdPro/controller/AdpPropertyTable.def"
};

} // namespace

const PlainProperty* plainProperties() {
    return kPlainProperties;
}

u32 plainPropertyCount() {
    return sizeof kPlainProperties / sizeof kPlainProperties[0];
}

const PlainProperty* findPlainProperty(u16 id) {
    for (const PlainProperty& p : kPlainProperties) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

const char* propertyWord(PropertyWords words, u32 value) {
    static const char* const kBackplane[] = {"None", "SGPIO", "i2c SEP", "SGPIO/i2c SEP"};
    switch (words) {
    case W_ENABLED:
        return value ? "Enabled" : "Disabled";
    case W_ENABLED_INV:
        return value ? "Disabled" : "Enabled";
    case W_ENABLE:
        return value ? "Enable" : "Disable";
    case W_ENABLE_INV:
        return value ? "Disable" : "Enable";
    case W_AUTO_DISABLED:
        return value ? "Disabled" : "Auto";
    case W_AUTO_DISABLE:
        return value ? "Disable" : "Auto";
    case W_COERCION:
        return value == 0 ? "Disabled" : value == 2 ? "1GB" : "128MB";
    case W_BACKPLANE:
        return value < 4 ? kBackplane[value] : "Unknown";
    default:
        return "";
    }
}
