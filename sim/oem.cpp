// The private OEM-mode record.
#include "fwdata/blocks/OemRecord.h"
#include "sim_api.h"

namespace sim {

SIM_DCMD(0x010E8481, Dir::FromFw, fixedLength(sizeof(OemRecord))) {
    const Json& oem = list(call.ctrl, "oem");
    OemRecord rec{};
    rec.mode = uint8_t(num(oem, "mode", 0));
    rec.sasDisabled = uint8_t(num(oem, "sasDisabled", 0));
    return call.reply(&rec, sizeof rec);
}

} // namespace sim
