// Factory records read afresh for the settings file and its verification: the manufacturing defaults,
// the PCI identity and the OEM record; the defaults are written whole.
#include "fwdata/controller/AdapterDataZed.h"

#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlCmdBlocks.h"
#include "wire/blocks/OemRecord.h"

int AdapterDataZed::readMfcDefaults(MfcDefaultsBlock* out) {
    return readFresh(kOpMfcDefaultsRead, out);
}

int AdapterDataZed::writeMfcDefaults(const MfcDefaultsBlock* block) {
    if (block == nullptr) {
        return -1;
    }
    MfcDefaultsBlock copy = *block;
    int status = sendDcmd(kOpMfcDefaultsWrite, &copy, sizeof copy);
    // The cached copy no longer says what the controller holds, whatever the write answered.
    releaseBlock(BLOCK_MfcDefaults);
    return status;
}

int AdapterDataZed::readPciIds(PciIdsBlock* out) {
    return readFresh(kOpPciDataRead, out);
}

int AdapterDataZed::readOemRecord(OemRecordBlock* out) {
    return readFresh(kOpOemRecordRead, out);
}
