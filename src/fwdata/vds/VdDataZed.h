// Virtual-drive data over the LD properties and parameters blocks (inside the configuration data, the LD
// information record, or owned by a template), the LD information record and the allowed-operations word.
#pragma once

#include "fwdata/vds/VdData.h"
#include "wire/blocks/LdInfo.h"

class VdIdZed;

class VdDataZed : public VdData {
public:
    VdDataZed(Controller* controller, VdIdZed* id);
    // A template for a virtual drive not yet created, with blocks of its own.
    VdDataZed(Controller* controller, VdIdZed* id, u8 raidLevel, u8 stripExponent, u8 currentCachePolicy,
              u8 defaultCachePolicy, u8 encryptionType, u8 powerSavingPolicy);
    ~VdDataZed() override;

    std::string toString() override;

#define VD_OP(R, name, params, args) R name params override;
#include "raid/VdOps.def"
#undef VD_OP

    void setProperties(LdPropsBlock* value) {
        properties = value;
    }
    void setParameters(LdParamsPart* value) {
        parameters = value;
    }
    int readInfo();
    // A drive of a foreign configuration: its information comes from its configuration record only.
    void markForeign() {
        foreign = true;
    }
    // Index of the drive group whose arrays hold the virtual drive with that target id.
    int getDriveGroupIndex(u16 targetId, u8* out);
    u8 isNew() const {
        return newVd;
    }
    u8 isDirty() const {
        return dirty;
    }

private:
    u8 targetId() const;
    // LD ref: the target id, the sequence number in bits 16-31.
    u32 ldRefWord(u8 target) const;
    // An LD-ref command without data, word 1 = value.
    int sendLdDcmd(u32 opcode, u8 value);
    int sendSnapshot(u32 opcode, u32 word0, u32 word1, void* data, u32 length);
    // A header read with the count at countOffset (countWidth bytes), then count × entrySize + tail bytes
    // into a buffer the caller frees; a count of 0 writes nothing.
    int readCountedList(u32 opcode, u32 headerSize, u32 countOffset, u32 countWidth, u32 entrySize, u32 tail,
                        void** out);
    int props(LdPropsBlock** out);
    int params(LdParamsPart** out);
    int info(LdInfoBlock** out);
    // get(block) into *out, written only when the block (props, params) is at hand.
    template <typename B, typename T, typename F> int fromBlock(int (VdDataZed::*block)(B**), T* out, F get) {
        B* b = nullptr;
        int status = (this->*block)(&b);
        if (status == 0) {
            *out = static_cast<T>(get(*b));
        }
        return status;
    }
    template <typename T, typename F> int fromProps(T* out, F get) {
        return fromBlock(&VdDataZed::props, out, get);
    }
    template <typename T, typename F> int fromParams(T* out, F get) {
        return fromBlock(&VdDataZed::params, out, get);
    }
    template <typename F> int setProp(F set) {
        dirty = 1;
        if (properties == nullptr) {
            return -1;
        }
        set(*properties);
        return 0;
    }
    // The allowed-operations word, read afresh; *supported 0 when the controller reports none.
    int readAllowedOps(u8* supported);
    int wordBit(u8 bit, u8* out);
    bool wordBitTest(u8 bit, bool whenUnsupported);
    int progressBit(u32 bit, u8* out);
    int walkSizes(u64* dataBlocks, u64* redundancyBlocks);
    int driveSectorSize(bool emulated, u16* out);

    u8 newVd;
    u8 dirty;
    LdPropsBlock* properties;
    LdParamsPart* parameters;
    LdInfoBlock* ldInfo; // owned
    u32 allowedOps;
    ArrayList<Span*>* spans; // owned with the spans
    VdIdZed* vdId;           // owned by the base
    bool ownBlocks;          // template: properties and parameters owned
    bool foreign;
};
