/*
 * Forwards to getIntValue, giving an option's integer value through a plain function.
 */
#include "cmdline/ParsedObject.h"
#include "core/PdId.h"

int getKeyValueInt(const KeyValue& option) {
    return option.getIntValue();
}
