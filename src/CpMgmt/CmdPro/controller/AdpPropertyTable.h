// The plain controller properties of -AdpGetProp / -AdpSetProp (AdpPropertyTable.def) as rows the
// property processor runs: one getter, one setter, their message and texts.
#pragma once

#include "core/Types.h"

class Adapter;

// How a value is printed: the number itself, or a word the value selects.
enum PropertyWords : u8 {
    W_NUMBER,
    W_NUMBER_LONG, // a number for a %ld text
    W_ENABLED,     // "Enabled" for a value other than 0, "Disabled" for 0
    W_ENABLED_INV, // the other way round: the value is a disable flag
    W_ENABLE,      // "Enable" / "Disable"
    W_ENABLE_INV,
    W_AUTO_DISABLED, // "Auto" for 0, else "Disabled"
    W_AUTO_DISABLE,  // "Auto" for 0, else "Disable"
    W_COERCION,      // "Disabled" 0, "1GB" 2, "128MB" any other
    W_BACKPLANE      // "None", "SGPIO", "i2c SEP", "SGPIO/i2c SEP", above 3 "Unknown"
};

// What the controller must support before the property is touched.
enum PropertyRequirement : u8 { REQ_NONE, REQ_POWER_STATE, REQ_PI, REQ_SSD_PATROL_READ };

struct PlainProperty {
    u16 id;
    int (*get)(Adapter*, u32*); // the value widened
    u32 getMessage;
    PropertyWords getWords;
    int (*set)(Adapter*, u32 value, u32* passed); // null for a property that cannot be set
    const char* setText;
    PropertyWords setWords;
    PropertyRequirement requirement;
};

// The rows in table order, and their number.
const PlainProperty* plainProperties();
u32 plainPropertyCount();
// The row of a property id, or null.
const PlainProperty* findPlainProperty(u16 id);
// The word of a value; "" for the number kinds.
const char* propertyWord(PropertyWords words, u32 value);
