// Fresh reads of the battery blocks for the battery reports, one firmware read each.
#include "fwdata/controller/AdapterDataZed.h"

#include "wire/FwOpcodes.h"
#include "wire/blocks/BbuFruBlock.h"

int AdapterDataZed::readBbuStatusBlock(BbuStatusBlock* out) {
    return readFresh(kOpBbuStatusRead, out);
}

int AdapterDataZed::readBbuCapacityBlock(BbuCapacityBlock* out) {
    return readFresh(kOpBbuCapacityRead, out);
}

int AdapterDataZed::readBbuDesignBlock(BbuDesignBlock* out) {
    return readFresh(kOpBbuDesignRead, out);
}

int AdapterDataZed::readBbuFruBlock(BbuFruBlock* out) {
    return readFresh(kOpBbuFruRead, out);
}

int AdapterDataZed::readBbuPropertiesBlock(BbuPropertiesBlock* out) {
    return readFresh(kOpBbuPropertiesRead, out);
}
