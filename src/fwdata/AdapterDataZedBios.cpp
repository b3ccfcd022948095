// BIOS switches over the cached BIOS data block.
#include "fwdata/AdapterDataZed.h"

int AdapterDataZed::getBiosFlag(u8 BiosDataBlock::*field, bool setMeansOn, u8* out) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadBiosData();
    if (status == 0) {
        bool set = cachedBiosData()->*field != 0;
        *out = set == setMeansOn ? 1 : 0;
    }
    return status;
}

int AdapterDataZed::setBiosFlag(u8 BiosDataBlock::*field, u8 onValue, u8 offValue, u8 on) {
    int status = loadBiosData();
    if (status != 0) {
        return status;
    }
    cachedBiosData()->*field = on != 0 ? onValue : offValue;
    biosDataDirty = 1;
    return 0;
}

int AdapterDataZed::getbiosStatus(u8* out) {
    return getBiosFlag(&BiosDataBlock::biosDisabled, false, out);
}

int AdapterDataZed::setbiosStatus(u8 value) {
    return setBiosFlag(&BiosDataBlock::biosDisabled, 0, 1, value);
}

int AdapterDataZed::getbiosSOEStatus(u8* out) {
    return getBiosFlag(&BiosDataBlock::continueOnError, false, out);
}

int AdapterDataZed::setbiosSOEStatus(u8 value) {
    return setBiosFlag(&BiosDataBlock::continueOnError, 0, 1, value);
}

int AdapterDataZed::getbiosABS(u8* out) {
    return getBiosFlag(&BiosDataBlock::autoSelectBootVd, true, out);
}

int AdapterDataZed::setbiosABS(u8 value) {
    return setBiosFlag(&BiosDataBlock::autoSelectBootVd, 1, 0, value);
}

namespace {

const u16 kNoBootDevice = 0xFF;
const u16 kUnknownSeqNum = 0xFFFF;
const u8 kTargetFromRef = 255;

} // namespace

int AdapterDataZed::getBootVirtualDrive(VdId** out) {
    int status = loadBiosData();
    if (status != 0) {
        return status;
    }
    const BiosDataBlock* bios = cachedBiosData();
    if (bios->bootDevice == kNoBootDevice || bios->bootIsPd != 0) {
        return 0;
    }
    if (out == nullptr) {
        return -1;
    }
    VdIdZed* id = new VdIdZed(kTargetFromRef, bios->bootDevice, kUnknownSeqNum);
    if (id == nullptr) {
        return -1;
    }
    *out = id;
    return 0;
}

int AdapterDataZed::getBootPhysicalDrive(u16* deviceId) {
    int status = loadBiosData();
    if (status != 0) {
        return status;
    }
    const BiosDataBlock* bios = cachedBiosData();
    if (bios->bootDevice == kNoBootDevice || bios->bootIsPd == 0) {
        return 0;
    }
    if (deviceId == nullptr) {
        return -1;
    }
    *deviceId = bios->bootDevice;
    return 0;
}
