// The BIOS data block: read with kOpBiosDataRead, written with kOpBiosDataWrite. State: ctrl["bios"], one
// member per field; a written block whose 64 bytes do not add up to 0 modulo 256 is refused with status 3.
#include "hw_present.h"
#include "sim_fields.h"
#include "wire/blocks/BiosDataBlock.h"

namespace sim {
#include "bios_fields.def"
} // namespace sim

namespace {

void buildBiosData(const sim::Json& ctrl, BiosDataBlock* b) {
    *b = BiosDataBlock{};
    sim::readFields(sim::hwPart(ctrl, "bios"), sim::kBiosFields, b);
    b->checksum = biosDataChecksum(*b);
}

// The tool writes the block back whole.
constexpr sim::BlockView biosDataView = &sim::builtView<BiosDataBlock, buildBiosData>;

} // namespace

SIM_DCMD(kOpBiosDataRead, sim::Dir::FromFw, sim::fixedLength(sizeof(BiosDataBlock))) {
    BiosDataBlock b;
    buildBiosData(call.ctrl, &b);
    sim::keepForUpdate();
    sim::blockRead(call.ctrl, biosDataView, 0, &b, sizeof b);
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
    if (int st = sim::blockWrite(call.ctrl, biosDataView, 0)) {
        return st;
    }
    sim::Json& bios = sim::member(call.ctrl, "bios");
    sim::storeFields(bios, sim::kBiosFields, b);
    bios["checksum"] = b.checksum;
    sim::markDirty();
    return 0;
}
