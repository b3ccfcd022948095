// Block cache, update protocols and the uncached whole-block reads of the adapter data.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>

#include "ctrl/Controller.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcmdZedDpParams.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/OemRecord.h"

const AdapterDataZed::BlockDesc AdapterDataZed::blockDescs[BLOCK_COUNT] = {
#define ADAPTER_BLOCK(name, type, opcode, keepOnFail) {opcode, sizeof(type), keepOnFail},
#include "fwdata/controller/AdapterBlocks.def"
};

AdapterDataZed::AdapterDataZed(Controller* controller, RaidElementId* id)
    : AdapterData(controller, id), propsDirty(0), connectorModesDirty(0), biosDataDirty(0) {
    for (u8*& b : blocks) {
        b = nullptr;
    }
    bbuDeviceName[0] = '\0';
}

AdapterDataZed::~AdapterDataZed() {
    for (int i = 0; i < BLOCK_COUNT; ++i) {
        releaseBlock(static_cast<BlockIndex>(i));
    }
}

std::string AdapterDataZed::toString() {
    return std::string();
}

int AdapterDataZed::sendDcmd(u32 opcode, void* buffer, u32 length, u32 mbox0, u32 mbox1, u32 mbox2) {
    Controller* ctrl = getController();
    if (ctrl == nullptr) {
        return -1;
    }
    DcmdZedDpParams params(opcode, mbox0, mbox1, mbox2, buffer, length);
    return ctrl->sendCommand(&params);
}

int AdapterDataZed::loadBlock(BlockIndex which) {
    if (blocks[which] != nullptr) {
        return 0;
    }
    const BlockDesc& desc = blockDescs[which];
    u8* buffer = new u8[desc.size];
    if (buffer == nullptr) {
        return -1;
    }
    // Zeroed for every block, so a short reply never leaves garbage.
    std::memset(buffer, 0, desc.size);
    int status = sendDcmd(desc.opcode, buffer, desc.size);
    if (status != 0 && !desc.keepOnFail) {
        delete[] buffer;
        return status;
    }
    blocks[which] = buffer;
    return status;
}

void AdapterDataZed::releaseBlock(BlockIndex which) {
    delete[] blocks[which];
    blocks[which] = nullptr;
}

int AdapterDataZed::writeBack(u8& dirty, BlockIndex which, u32 writeOpcode) {
    if (!dirty) {
        return 0;
    }
    // A failed write clears the mark too: the change then stays in memory only.
    dirty = 0;
    if (!isLoaded(which)) {
        return -1;
    }
    return sendDcmd(writeOpcode, blocks[which], blockDescs[which].size);
}

int AdapterDataZed::beginCtrlPropUpdate() {
    return loadCtrlProps();
}

int AdapterDataZed::endCtrlPropUpdate() {
    return writeBack(propsDirty, BLOCK_CtrlProps, kOpCtrlPropsWrite);
}

int AdapterDataZed::beginBiosDataUpdate() {
    return loadBiosData();
}

int AdapterDataZed::endBiosDataUpdate() {
    BiosDataBlock* bios = cachedBiosData();
    if (biosDataDirty && bios != nullptr) {
        bios->checksum = biosDataChecksum(*bios);
    }
    return writeBack(biosDataDirty, BLOCK_BiosData, kOpBiosDataWrite);
}

int AdapterDataZed::beginConnectorModeUpdate() {
    return loadConnectorModes();
}

int AdapterDataZed::endConnectorModeUpdate() {
    // Unlike the other two, a missing block is refused before the change mark is looked at.
    if (!isLoaded(BLOCK_ConnectorModes)) {
        return -1;
    }
    return writeBack(connectorModesDirty, BLOCK_ConnectorModes, kOpConnectorModesWrite);
}

int AdapterDataZed::getControllerInfo(CtrlInfoBlock* out) {
    return readFresh(kOpCtrlInfoRead, out);
}

int AdapterDataZed::getOemMode(u32* out) {
    if (out == nullptr || DataProvider::getInstance(-1) == nullptr) {
        return -1;
    }
    OemRecordBlock record = {};
    int status = sendDcmd(kOpOemRecordRead, &record, sizeof record);
    if (status == 0) {
        *out = record.mode;
    }
    return status;
}
