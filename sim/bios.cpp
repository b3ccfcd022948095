// The BIOS data block: read with kOpBiosDataRead, written with kOpBiosDataWrite. State: ctrl["bios"], one
// member per field; a written block whose 64 bytes do not add up to 0 modulo 256 is refused with status 3.
#include "hw_present.h"
#include "sim_fields.h"
#include "wire/blocks/BiosDataBlock.h"

namespace sim {
#include "bios_fields.def"
} // namespace sim

SIM_DCMD(kOpBiosDataRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BiosDataBlock))) {
    const sim::Json& bios = sim::hwPart(call.ctrl, "bios");
    BiosDataBlock b{};
    sim::readFields(bios, sim::kBiosFields, &b);
    b.checksum = biosDataChecksum(b);
    sim::holdForUpdate();
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpBiosDataWrite, sim::Dir::ToFw, sim::fixedLength(sizeof(BiosDataBlock))) {
    BiosDataBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (biosDataChecksum(b) != b.checksum) {
        return sim::kStatusInvalidArgs;
    }
    sim::Json& bios = sim::member(call.ctrl, "bios");
    sim::storeFields(bios, sim::kBiosFields, b);
    bios["checksum"] = b.checksum;
    sim::markDirty();
    return 0;
}
