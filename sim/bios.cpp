// The BIOS data block: read with 0x010C0100, written with 0x010C0200. State: ctrl["bios"], one member
// per field; a written block whose 64 bytes do not add up to 0 modulo 256 is refused with status 3.
#include "hw_present.h"
#include "sim_api.h"

#include "fwdata/blocks/BiosDataBlock.h"

namespace {

using BiosByte = sim::NamedField<BiosDataBlock, uint8_t>;

const BiosByte kBiosBytes[] = {
    {"biosDisabled", &BiosDataBlock::biosDisabled, 0},
    {"continueOnError", &BiosDataBlock::continueOnError, 0},
    {"bootIsPd", &BiosDataBlock::bootIsPd, 0},
    {"keyMgmtAgentFlags", &BiosDataBlock::keyMgmtAgentFlags, 0},
    {"autoSelectBootVd", &BiosDataBlock::autoSelectBootVd, 0},
};

const uint16_t kNoBootDevice = 0xFF;

} // namespace

SIM_DCMD(0x010C0100, sim::Dir::FromFw, sim::fixedLength(64)) {
    const sim::Json& bios = sim::hwPart(call.ctrl, "bios");
    BiosDataBlock b{};
    b.bootDevice = uint16_t(sim::num(bios, "bootDevice", kNoBootDevice));
    sim::readFields(bios, kBiosBytes, &b);
    b.checksum = biosDataChecksum(b);
    return call.reply(&b, sizeof b);
}

SIM_DCMD(0x010C0200, sim::Dir::ToFw, sim::fixedLength(64)) {
    BiosDataBlock b{};
    if (int st = call.request(&b, sizeof b, sizeof b)) {
        return st;
    }
    if (biosDataChecksum(b) != b.checksum) {
        return sim::kStatusInvalidArgs;
    }
    sim::Json& bios = sim::member(call.ctrl, "bios");
    bios["bootDevice"] = b.bootDevice;
    sim::storeFields(bios, kBiosBytes, b);
    bios["checksum"] = b.checksum;
    sim::markDirty();
    return 0;
}
