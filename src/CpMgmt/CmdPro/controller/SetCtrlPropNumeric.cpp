// The numeric properties of /cx set: a range check, one setter of the cached properties block, one row.
#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/CmdPro/controller/SetCtrlPropSetters.h"
#include "cmdline/TokenCodes.h"

namespace {

enum Shown { VALUE, NUMBER };

struct NumericProperty {
    u16 key;
    u32 highest;
    const char* refusal;
    PropertySetterCall set;
    const char* failure;
    const char* format;
    Shown shown;
};

const NumericProperty kNumericProperties[] = {
#define NUMERIC_PROPERTY(key, highest, refusal, setter, failure, format, shown)                              \
    {key, highest, refusal, PROPERTY_SETTER(setter), failure, format, shown},
#include "CpMgmt/CmdPro/controller/SetCtrlPropNumeric.def"
#undef NUMERIC_PROPERTY
};

} // namespace

void setNumericProperty(PropertySetContext& context) {
    for (const NumericProperty& p : kNumericProperties) {
        if (p.key != context.key) {
            continue;
        }
        const u32 number = u32(context.number);
        if (number > p.highest) {
            context.fail(-1, p.refusal);
            return;
        }
        context.report(p.set(context.adapter, number), p.failure,
                       p.shown == VALUE ? printed(p.format, context.value.c_str())
                                        : printed(p.format, int(number)));
        return;
    }
}
