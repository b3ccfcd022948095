// Drive progress (kOpPdProgressRead, mailbox word 0 = device id): drive["progress"].
#include "fwdata/blocks/PdProgressBlock.h"
#include "sim_fields.h"

namespace sim {
#include "pd_progress_fields.def"
} // namespace sim

SIM_DCMD(kOpPdProgressRead, sim::Dir::FromFw, sim::fixedLength(sizeof(PdProgressBlock))) {
    const sim::Json* drive = sim::findDevice(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return sim::kStatusNoDevice;
    }
    return sim::replyFields(call, sim::list(*drive, "progress"), sim::kPdProgressFields);
}
