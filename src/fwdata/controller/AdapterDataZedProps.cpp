// Controller properties: getters and setters over the cached block, the alarm by command.
#include "fwdata/controller/AdapterDataZed.h"

#include "wire/FwOpcodes.h"

namespace {

const u8 kAlarmAbsent = 3;
const u8 kPerfModeCount = 8; // tuning pairs in the block

u8 withBit(u8 byte, u8 bit, bool on) {
    return on ? static_cast<u8>(byte | (1u << bit)) : static_cast<u8>(byte & ~(1u << bit));
}

} // namespace

template <class F, class V> int AdapterDataZed::setProp(F CtrlPropsBlock::*field, V value) {
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    cachedCtrlProps()->*field = static_cast<F>(value);
    propsDirty = 1;
    return 0;
}

template <class F, class V> int AdapterDataZed::setProp(F CtrlPropsBlock::*field, const V* value) {
    if (value == nullptr) {
        return -1;
    }
    return setProp(field, *value);
}

int AdapterDataZed::setPropBit(u8 CtrlPropsBlock::*byte, u8 bit, u32 value) {
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    u8& b = cachedCtrlProps()->*byte;
    b = withBit(b, bit, (value & 1u) != 0);
    propsDirty = 1;
    return 0;
}

template <class V> int AdapterDataZed::setPropBit(u8 CtrlPropsBlock::*byte, u8 bit, const V* value) {
    if (value == nullptr) {
        return -1;
    }
    return setPropBit(byte, bit, static_cast<u32>(*value));
}

int AdapterDataZed::markPropsChanged() {
    // Marked whatever the load gives, so that an end of update writes the block unchanged.
    int status = loadCtrlProps();
    propsDirty = 1;
    return status;
}

#define CTRL_PROP(getter, OutT, setter, ParamT, field)                                                       \
    int AdapterDataZed::getter(OutT* out) {                                                                  \
        return getBlockField(BLOCK_CtrlProps, &CtrlPropsBlock::field, out);                                  \
    }                                                                                                        \
    int AdapterDataZed::setter(ParamT value) {                                                               \
        return setProp(&CtrlPropsBlock::field, value);                                                       \
    }
#define CTRL_PROP_BIT(getter, OutT, setter, ParamT, byte, bit)                                               \
    int AdapterDataZed::getter(OutT* out) {                                                                  \
        return getBlockBit(BLOCK_CtrlProps, offsetof(CtrlPropsBlock, byte), bit, out);                       \
    }                                                                                                        \
    int AdapterDataZed::setter(ParamT value) {                                                               \
        return setPropBit(&CtrlPropsBlock::byte, bit, value);                                                \
    }
#include "fwdata/controller/AdapterProps.def"

int AdapterDataZed::getClusterState(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 raw = 0;
    int status = getBlockField(BLOCK_CtrlProps, &CtrlPropsBlock::clusterEnable, &raw);
    if (status == 0) {
        *out = raw != 0 ? 1 : 0;
    }
    return status;
}

int AdapterDataZed::setClusterState(u8 value) {
    return setProp(&CtrlPropsBlock::clusterEnable, value);
}

int AdapterDataZed::setCopyBackState(const u32* on) {
    if (on == nullptr) {
        return -1;
    }
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    // One switch for copyback as a whole: enabling it also enables it on SMART errors.
    bool enable = *on != 0;
    u8& b = cachedCtrlProps()->switchesA;
    b = withBit(b, kCopyBackDisabled, !enable);
    b = withBit(b, kSmartCopyBackHdd, enable);
    b = withBit(b, kSmartCopyBackSsd, enable);
    propsDirty = 1;
    return 0;
}

int AdapterDataZed::setPerfMode(u8 mode) {
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    u8& b = cachedCtrlProps()->perfMode;
    b = static_cast<u8>((b & ~3u) | (mode & 3u));
    propsDirty = 1;
    return 0;
}

int AdapterDataZed::setPerfTunerValue(u8 mode, u8 first, u8 second) {
    if (mode >= kPerfModeCount) {
        return -1;
    }
    int status = loadCtrlProps();
    if (status != 0) {
        return status;
    }
    cachedCtrlProps()->perfTuner[mode][0] = first;
    cachedCtrlProps()->perfTuner[mode][1] = second;
    propsDirty = 1;
    return 0;
}

int AdapterDataZed::getCtrlPropStub1(void*) {
    return loadCtrlProps();
}

int AdapterDataZed::getCtrlPropStub2(void*) {
    return loadCtrlProps();
}

int AdapterDataZed::setCtrlPropStub1(const void*) {
    return loadCtrlProps();
}

int AdapterDataZed::setCtrlPropStub2(const void*) {
    return loadCtrlProps();
}

int AdapterDataZed::getCtrlPropStub3(void*) {
    return loadCtrlProps();
}

int AdapterDataZed::setCtrlPropStub3(u8) {
    return markPropsChanged();
}

int AdapterDataZed::getCtrlPropStub4(void*) {
    return loadCtrlProps();
}

int AdapterDataZed::setCtrlPropStub4(u8) {
    return markPropsChanged();
}

int AdapterDataZed::getAlarmState(u8* out) {
    if (out == nullptr) {
        return -1;
    }
    u8 reply = 0;
    int status = sendDcmd(kOpAlarmRead, &reply, sizeof reply);
    if (status == kFwStatusNoHardware) {
        *out = kAlarmAbsent;
        return 0;
    }
    if (status == 0 && reply <= 2) {
        *out = reply;
    }
    return status;
}

int AdapterDataZed::setAlarmState(u8 value) {
    static const u32 opcodes[] = {kOpAlarmDisable, kOpAlarmEnable, kOpAlarmSilence};
    if (value >= sizeof opcodes / sizeof opcodes[0]) {
        return -1;
    }
    int status = sendDcmd(opcodes[value], nullptr, 0);
    // The firmware changed its copy itself; keep the cached block in step without marking it.
    if (status == 0 && value <= 1 && isLoaded(BLOCK_CtrlProps)) {
        cachedCtrlProps()->alarmEnable = value;
    }
    return status;
}
