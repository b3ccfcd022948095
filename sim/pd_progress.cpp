// Drive progress (kOpPdProgressRead, mailbox word 0 = device id): drive["progress"], with the bits of a
// patrol read, a copyback and an erase under way; the read advances a running rebuild, clear, copyback
// or erase first and answers what it advanced to.
#include "patrol_read.h"
#include "pd_ops.h"
#include "sim_fields.h"
#include "wire/blocks/PdProgressBlock.h"

namespace sim {
#include "pd_progress_fields.def"
} // namespace sim

void sim::readDriveProgress(const Json& ctrl, const Json& drive, const DriveRole& role, PdProgressBlock* b) {
    *b = PdProgressBlock{};
    readFields(list(drive, "progress"), kPdProgressFields, b);
    addPatrolReadBits(ctrl, role.state, b);
    addCopybackEraseProgress(role.copybackDestination, drive, b);
}

void sim::readDriveProgress(const Json& ctrl, const Json& drive, PdProgressBlock* b) {
    readDriveProgress(ctrl, drive, driveRole(ctrl, drive), b);
}

SIM_DCMD(kOpPdProgressRead, sim::Dir::FromFw, sim::fixedLength(sizeof(PdProgressBlock))) {
    sim::Json* drive = sim::findDevice(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return sim::kStatusNoDevice;
    }
    sim::ProgressRead read(call.machine);
    sim::advanceDriveProgress(read, call.ctrl, *drive);
    return read.answer([&] {
        PdProgressBlock b;
        sim::readDriveProgress(call.ctrl, *drive, &b);
        return call.reply(&b, sizeof b);
    });
}
