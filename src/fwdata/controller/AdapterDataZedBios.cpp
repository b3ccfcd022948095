// BIOS switches and the boot device over the cached BIOS data block, and the block read and written whole.
#include "fwdata/controller/AdapterDataZed.h"

#include "raid/PhysicalDevice.h"
#include "raid/VirtualDisk.h"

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

int AdapterDataZed::getBiosStatus(u8* out) {
    return getBiosFlag(&BiosDataBlock::biosDisabled, false, out);
}

int AdapterDataZed::setBiosStatus(u8 value) {
    return setBiosFlag(&BiosDataBlock::biosDisabled, 0, 1, value);
}

int AdapterDataZed::getBiosSOEStatus(u8* out) {
    return getBiosFlag(&BiosDataBlock::continueOnError, false, out);
}

int AdapterDataZed::setBiosSOEStatus(u8 value) {
    return setBiosFlag(&BiosDataBlock::continueOnError, 0, 1, value);
}

int AdapterDataZed::getBiosABS(u8* out) {
    return getBiosFlag(&BiosDataBlock::autoSelectBootVd, true, out);
}

int AdapterDataZed::setBiosABS(u8 value) {
    return setBiosFlag(&BiosDataBlock::autoSelectBootVd, 1, 0, value);
}

namespace {

const u16 kNoBootDevice = 0xFF;
// Written by the unset operations; read as no boot device too.
const u16 kBootDeviceUnset = 0xFFFF;
const u16 kUnknownSeqNum = 0xFFFF;
const u8 kTargetFromRef = 255;

bool hasBootDevice(const BiosDataBlock* bios) {
    return bios->bootDevice != kNoBootDevice && bios->bootDevice != kBootDeviceUnset;
}

} // namespace

int AdapterDataZed::getBootVirtualDrive(VdId** out) {
    int status = loadBiosData();
    if (status != 0) {
        return status;
    }
    const BiosDataBlock* bios = cachedBiosData();
    if (!hasBootDevice(bios) || bios->bootIsPd != 0) {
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
    if (!hasBootDevice(bios) || bios->bootIsPd == 0) {
        return 0;
    }
    if (deviceId == nullptr) {
        return -1;
    }
    *deviceId = bios->bootDevice;
    return 0;
}

int AdapterDataZed::setBootDevice(u16 device, u8 isPd) {
    int status = loadBiosData();
    if (status != 0) {
        return status;
    }
    BiosDataBlock* bios = cachedBiosData();
    bios->bootDevice = device;
    bios->bootIsPd = isPd;
    biosDataDirty = 1;
    return 0;
}

int AdapterDataZed::setBootVirtualDrive(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    if (id == nullptr) {
        return -1;
    }
    return setBootDevice(id->getLdRef(), 0);
}

int AdapterDataZed::unsetBootVirtualDrive(VirtualDisk*) {
    // Any virtual drive clears the boot virtual drive.
    return setBootDevice(kBootDeviceUnset, 0);
}

int AdapterDataZed::setBootPhysicalDrive(PhysicalDevice* pd) {
    u16 deviceId = 0;
    int status = pd ? pd->getDeviceId(&deviceId) : -1;
    return status != 0 ? status : setBootDevice(deviceId, 1);
}

int AdapterDataZed::unsetBootPhysicalDrive(PhysicalDevice* pd) {
    // The drive need not be the boot drive; it is only asked for its id.
    u16 deviceId = 0;
    int status = pd ? pd->getDeviceId(&deviceId) : -1;
    return status != 0 ? status : setBootDevice(kBootDeviceUnset, 0);
}

int AdapterDataZed::readBiosBlock(BiosDataBlock* out) {
    return readFresh(kOpBiosDataRead, out);
}

int AdapterDataZed::writeBiosBlock(BiosDataBlock* block) {
    if (block == nullptr) {
        return -1;
    }
    block->checksum = biosDataChecksum(*block);
    // The cached copy no longer tells what the controller holds.
    releaseBlock(BLOCK_BiosData);
    biosDataDirty = 0;
    return sendDcmd(kOpBiosDataWrite, block, sizeof *block);
}
