// The firmware-backed adapter data. Each cached block (AdapterBlocks.def) is read the first time an
// operation needs it and served from memory afterwards; changes to the properties, BIOS data and connector
// modes are made in memory and written once by the matching end operation.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "core/Types.h"
#include "fwdata/controller/AdapterData.h"
#include "wire/blocks/BbuBlocks.h"
#include "wire/blocks/BiosDataBlock.h"
#include "wire/blocks/CcScheduleBlock.h"
#include "wire/blocks/ConnectorInfoBlock.h"
#include "wire/blocks/ConnectorModeBlock.h"
#include "wire/blocks/CtrlPropsBlock.h"
#include "wire/blocks/CtrlInfoBlock.h"
#include "wire/blocks/EventBlocks.h"
#include "wire/blocks/MfcDefaultsBlock.h"
#include "wire/blocks/PatrolReadBlock.h"
#include "wire/blocks/PhyTableBlock.h"

class Controller;
struct SectionBitRow;

class AdapterDataZed : public AdapterData {
public:
    AdapterDataZed(Controller* controller, RaidElementId* id = nullptr);
    ~AdapterDataZed() override;
    AdapterDataZed(const AdapterDataZed&) = delete;
    AdapterDataZed& operator=(const AdapterDataZed&) = delete;

    std::string toString() override;

#define ADAPTER_OP(R, name, params, args) R name params override;
#include "raid/AdapterOps.def"

    // One row of the policies table: "Policy", "Current" and "Default", in that order.
    static void addPolicyRow(const char* policy, const char* current, const char* defaultValue,
                             json::Object& row);

private:
    enum BlockIndex {
#define ADAPTER_BLOCK(name, type, opcode, keepOnFail) BLOCK_##name,
#include "fwdata/controller/AdapterBlocks.def"
        BLOCK_COUNT
    };

    struct BlockDesc {
        u32 opcode;
        u32 size;
        bool keepOnFail;
    };
    static const BlockDesc blockDescs[BLOCK_COUNT];

    int loadBlock(BlockIndex which);
    // Writes a changed block whole and clears its change mark; 0 when unchanged, -1 when not loaded.
    int writeBack(u8& dirty, BlockIndex which, u32 writeOpcode);
    void releaseBlock(BlockIndex which);
    bool isLoaded(BlockIndex which) const {
        return blocks[which] != nullptr;
    }

    // load<Name>() reads a block unless it is cached; cached<Name>() is the block, null when not loaded.
#define ADAPTER_BLOCK(name, type, opcode, keepOnFail)                                                        \
    int load##name() {                                                                                       \
        return loadBlock(BLOCK_##name);                                                                      \
    }                                                                                                        \
    type* cached##name() {                                                                                   \
        return reinterpret_cast<type*>(blocks[BLOCK_##name]);                                                \
    }
#include "fwdata/controller/AdapterBlocks.def"

    // One DCMD through the controller; length 0 lets the opcode's own length apply.
    int sendDcmd(u32 opcode, void* buffer, u32 length, u32 mbox0 = 0, u32 mbox1 = 0, u32 mbox2 = 0);
    // The block zeroed, then read afresh with the opcode (nothing cached); -1 for a null block.
    template <class B> int readFresh(u32 opcode, B* out);

    // compute(bytes of a cached block), which is loaded first, into *out, written only on success.
    template <class O, class F> int fromBlock(BlockIndex which, O* out, F compute);
    // A field of a cached block in the same way.
    template <class B, class F, class O> int getBlockField(BlockIndex which, F B::*field, O* out);
    // Bit `bit` of the byte at an offset of a cached block, as 0 or 1, in the same way.
    template <class O> int getBlockBit(BlockIndex which, size_t byte, u8 bit, O* out);

    // Properties fields and switch bits (AdapterDataZedProps.cpp).
    template <class F, class V> int setProp(F CtrlPropsBlock::*field, V value);
    template <class F, class V> int setProp(F CtrlPropsBlock::*field, const V* value);
    int setPropBit(u8 CtrlPropsBlock::*byte, u8 bit, u32 value);
    template <class V> int setPropBit(u8 CtrlPropsBlock::*byte, u8 bit, const V* value);
    int markPropsChanged();

    // Controller information fields (AdapterDataZedInfo.cpp); the bits of its own rows first.
#define CTRL_INFO_BIT(query, OutT, byte, bit)
#define CTRL_INFO_OWN_BIT(query, OutT, byte, bit) int query(OutT* out);
#include "fwdata/controller/AdapterInfoBits.def"
    int findImageVersion(const char* name, size_t nameLength, std::string* out);
    // A report section's opening: -1 without an object, else the information block's load status.
    int loadCtrlInfoFor(json::Object* out);
    // The Yes/No rows of a report section from the loaded information block; the load's status.
    int addCtrlInfoBitRows(json::Object* out, const SectionBitRow* rows, size_t count);

    template <class F> int getInfoFieldOr(F CtrlInfoBlock::*field, F zeroMeans, F* out);
    // compute(information block) into *out, written only on success.
    template <class O, class F> int fromCtrlInfo(O* out, F compute);
    // A compatibility level of the firmware against the tool's; an update is needed when the firmware's
    // is higher (updateWhenHigher) or lower.
    int getFwCompatibility(u16 CtrlInfoBlock::*fwLevel, bool updateWhenHigher, u8* needsUpdate,
                           u16* fwVersion, u16* appVersion);
    int getTemperature(u8 sensorBit, u8 CtrlInfoBlock::*degrees, u8* sensorPresent, u8* celsius);

    // Battery (AdapterDataZedBbu.cpp).
    int loadBbuStatusAndInfo(); // the status of the first of the two loads that fails
    bool isBbuFitted(); // battery-present bit of the loaded controller information
    // compute(status block) into *out when both loads succeed and a battery is fitted.
    template <class O, class F> int fromFittedBbu(O* out, F compute);
    // Bit n of the battery status word.
    template <class O> int getBbuStatusBit(u8 n, O* out);

    // Patrol read and the consistency-check schedule (AdapterDataZedTasks.cpp).
    int readPrStatus(TaskStatusBlock* out);
    int readCcSchedStatus(TaskStatusBlock* out);
    // compute(consistency-check status) into *out, written only on success.
    template <class O, class F> int fromCcStatus(O* out, F compute);
    // change(cached properties), then the block written whole: -1 when it cannot be read, else the
    // write's status; a refused write drops the cached block.
    template <class F> int writePrProperties(F change);
    // The cached schedule written whole (1 when not loaded); a refused write drops it.
    int writeCcSchedule();

    // RAID-level limits and manufacturing defaults (AdapterDataZedLimits.cpp).
    // A list made by fill(list), handed out on success.
    template <class F> int makeList(ArrayList<unsigned char>** out, F fill);
    // A manufacturing byte mapped through table (value to code); -1 for a value outside the table.
    int getMappedDefault(u8 MfcDefaultsBlock::*field, const u8* table, size_t size, u8* out);

    // Phys and configuration pages (AdapterDataZedPhy.cpp).
    // The entry of a phy within the table's room, loading the table; null beyond it or when unreadable.
    const PhyEntry* phyEntry(u32 phy, int* status);
    int readPhyCounters(u32 phy, bool extended, u32* out);
    // The connector information entry of an index below the count and the room, in the same way.
    const ConnectorInfoEntry* connectorInfoEntry(u8 index, int* status);

    // BIOS data (AdapterDataZedBios.cpp).
    int getBiosFlag(u8 BiosDataBlock::*field, bool setMeansOn, u8* out);
    int setBiosFlag(u8 BiosDataBlock::*field, u8 onValue, u8 offValue, u8 on);
    int setBootDevice(u16 device, u8 isPd);
    // A key text record holding the text, with the flags in mailbox byte 0 (AdapterDataZedLockKey.cpp):
    // the status, or -1 unsent for a text that leaves no room for its terminator.
    int sendKeyText(u32 opcode, const std::string& key, u8 flags);

    u8* blocks[BLOCK_COUNT];
    // The configuration's allowed-operations word, read afresh by each query.
    u32 cfgAllowedOps = 0;
    int readCfgAllowedOpBit(unsigned bit, u8* out);
    u8 propsDirty;
    u8 connectorModesDirty;
    u8 biosDataDirty;
    // The design block's device name with a terminator, handed out by getBbuDeviceName.
    char bbuDeviceName[sizeof(BbuDesignBlock::deviceName) + 1];
};

template <class O, class F> int AdapterDataZed::fromBlock(BlockIndex which, O* out, F compute) {
    if (out == nullptr) {
        return -1;
    }
    int status = loadBlock(which);
    if (status == 0) {
        *out = static_cast<O>(compute(blocks[which]));
    }
    return status;
}

template <class O, class F> int AdapterDataZed::fromCtrlInfo(O* out, F compute) {
    return fromBlock(BLOCK_CtrlInfo, out, [&compute](const u8* block) {
        return compute(*reinterpret_cast<const CtrlInfoBlock*>(block));
    });
}

template <class B> int AdapterDataZed::readFresh(u32 opcode, B* out) {
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, sizeof *out);
    return sendDcmd(opcode, out, sizeof *out);
}

template <class B, class F, class O>
int AdapterDataZed::getBlockField(BlockIndex which, F B::*field, O* out) {
    return fromBlock(which, out,
                     [field](const u8* block) { return reinterpret_cast<const B*>(block)->*field; });
}

template <class O> int AdapterDataZed::getBlockBit(BlockIndex which, size_t byte, u8 bit, O* out) {
    return fromBlock(which, out, [byte, bit](const u8* block) { return (block[byte] >> bit) & 1u; });
}
