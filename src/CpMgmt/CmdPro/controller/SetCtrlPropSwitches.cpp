// The on/off properties of /cx set: one flag to one setter, one row; the BIOS switches are written at
// once, the others with the properties block at the end of the update. Copy Back takes its type from
// the entry after it.
#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/CmdPro/controller/SetCtrlPropSetters.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"

namespace {

const int OTHER_IS_NUMBER = -1;

enum Write { PROPERTIES, BIOS };

struct SwitchProperty {
    u16 key;
    PropertySetterCall set;
    const char* failure;
    u8 on;
    int other;
    CtrlCapability capability;
    const char* refusal;
    Write write;
};

const SwitchProperty kSwitchProperties[] = {
#define SWITCH_PROPERTY(key, setter, failure, on, other, capability, refusal, write)                         \
    {key, PROPERTY_SETTER(setter), failure, on, other, CtrlCapability::capability, refusal, write},
#include "CpMgmt/CmdPro/controller/SetCtrlPropSwitches.def"
#undef SWITCH_PROPERTY
};

u32 flagOf(const SwitchProperty& p, const PropertySetContext& context) {
    if (context.value == "ON") {
        return p.on;
    }
    if (p.other != OTHER_IS_NUMBER) {
        return u32(p.other);
    }
    return context.value == "OFF" ? 0 : u32(context.number);
}

struct CopyBackType {
    const char* word;
    int (Adapter::*set)(const u32*);
    const char* setterName;
};

const CopyBackType kCopyBackTypes[] = {
    {"ALL", &Adapter::setCopyBackState, "setCopyBackState"},
    {"SMARTSSD", &Adapter::setSSDSMARTCopyBackState, "setSSDSMARTCopyBackState"},
    {"SMARTHDD", &Adapter::setSMARTCopyBackState, "setSMARTCopyBackState"},
};

} // namespace

void setSwitchProperty(PropertySetContext& context) {
    for (const SwitchProperty& p : kSwitchProperties) {
        if (p.key != context.key) {
            continue;
        }
        if (!hasCapability(context.info, p.capability)) {
            context.fail(-1, p.refusal);
            return;
        }
        int status = p.set(context.adapter, flagOf(p, context));
        if (status == 0 && p.write == BIOS) {
            status = context.adapter->endBiosDataUpdate();
        }
        context.report(status, p.failure, context.value);
        return;
    }
}

void setCopyBack(PropertySetContext& context) {
    const std::string onOff = context.value;
    // The type is the next entry's value, whatever its key; that entry is not handled on its own.
    ++context.index;
    if (u32(context.index) >= context.objects->getCount()) {
        return;
    }
    KeyValue* typeEntry = context.objects->getAt(u32(context.index));
    const std::string type = PropertySetContext::upperCase(typeEntry ? typeEntry->getValue() : std::string());
    const u32 flag = onOff == "ON" ? 1 : 0;
    for (const CopyBackType& t : kCopyBackTypes) {
        if (type != t.word) {
            continue;
        }
        context.report((context.adapter->*t.set)(&flag), std::string(t.setterName) + " failed", type);
        return;
    }
}
