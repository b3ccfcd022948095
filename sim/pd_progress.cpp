// Drive progress (kOpPdProgressRead, mailbox word 0 = device id): drive["progress"].
#include "pd_progress_fields.h"

SIM_DCMD(kOpPdProgressRead, sim::Dir::FromFw, sim::fixedLength(sizeof(PdProgressBlock))) {
    const sim::Json* drive = sim::findDevice(call.ctrl, uint16_t(call.mboxWord(0) & 0xFFFF));
    if (drive == nullptr) {
        return sim::kStatusNoDevice;
    }
    PdProgressBlock b{};
    sim::readFields(sim::list(*drive, "progress"), sim::kPdProgressFields, &b);
    return call.reply(&b, sizeof b);
}
