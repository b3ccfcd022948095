// Frames and the per-opcode length and direction rules of the command parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ctrl/ArdlibHb2DpParams.h"
#include "ctrl/DcdbZedDpParams.h"
#include "ctrl/DcmdZedDpParams.h"
#include "ctrl/DriverZedDPParams.h"
#include "ctrl/FwCmdTable.h"
#include "ctrl/StpZedDpParams.h"
#include "wire/FwOpcodes.h"

namespace {

// Copies the bytes out instead of casting the pointer, so alignment and aliasing rules are kept.
// The offset is in bytes from the start of the frame, and offset plus size must stay within its 64
// bytes.
template <typename T> T at(const ZedDpParams& p, unsigned offset) {
    T v;
    memcpy(&v, p.getFrame()->getAddress() + offset, sizeof v);
    return v;
}

// The requested member is what the caller asks for; length and flags are what the parameters must
// end up with. In the flags, 0x10 marks data from the controller and 0x08 data to it: 0x11 reads,
// 0x09 writes, 0x19 does both and 0x01 moves nothing.
struct LengthCase {
    u32 opcode;
    u32 requested;
    u32 length;
    u16 flags;
};

// Fixed rows ignore the request; "c/N" gives N for 0; "c" gives 0 for 0; no row gives 65535 and F.
const LengthCase kDcmdCases[] = {
    {kOpCtrlInfoRead, 0, 2048, 0x11}, {kOpCtrlPropsRead, 4096, 64, 0x11},
    {kOpTermLogRead, 0, 1024, 0x11},  {kOpTermLogRead, 4096, 4096, 0x11},
    {kOpMfgDataRead, 0, 0, 0x11},    {kOpMfgDataRead, 300, 300, 0x11},
    {kOpMfgDataWrite, 12, 12, 0x09}, {kOpDiagnosticStart, 0, 204800, 0x01},
    {kOpPdEraseStart, 50, 0, 0x09},   {kOpLdEraseStart, 0, 0, 0x09},
    {kOpPhySpeedSet, 0, 0, 0x09},     {kOpAecControl, 8, 65535, 0x01},
    {kOpSnapshotRequest, 0, 72, 0x19},    {kOpConfigWrite, 1000, 1000, 0x09},
    {kOpConfigWrite, 0, 616, 0x09},   {kOpDpmStatsRead, 0, 96, 0x11},
    {kOpEnclListRead, 1, 4616, 0x11}, {kOpConfigClear, 100, 0, 0x01},
    {kOpDpmStatsClear, 0, 0, 0x01},   {kOpAlarmEnable, 0, 0, 0x01},
    {0x12345678, 100, 65535, 0x11},   {kOpPrvOemRecordWrite, 24, 65535, 0x11},
};

TEST(DcmdParams, LengthAndDirectionFollowTheOpcodeTable) {
    for (const LengthCase& c : kDcmdCases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "opcode 0x" << c.opcode << " requested " << std::dec << c.requested);
        // Sixteen bytes are enough even for the 204800-byte row, because building the parameters
        // only records the address and nothing is sent.
        char buffer[16];
        DcmdZedDpParams p(c.opcode, 0, 0, 0, buffer, c.requested);
        EXPECT_EQ(p.getDataLength(), c.length);
        EXPECT_EQ(p.getFlags(), c.flags);
        // The length stands in the frame twice, at 20 for the whole transfer and at 44 next to the
        // buffer address. Both must agree with getDataLength.
        EXPECT_EQ(at<u32>(p, 20), c.length);
        EXPECT_EQ(at<u32>(p, 44), c.length);
        EXPECT_EQ(at<u16>(p, 16), c.flags);
    }
}

TEST(DcmdParams, FrameLayout) {
    char buffer[2048];
    DcmdZedDpParams p(kOpCtrlInfoRead, 0x11223344, 0x55667788, 0x99AABBCC, buffer, 0);
    ASSERT_NE(p.getFrame(), nullptr);
    const u8* f = p.getFrame()->getAddress();
    // The frame starts on a 64 KiB boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f) % 65536, 0u);
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f[1], 0);
    // The status byte starts as 0xFF and not 0, so a frame that was never answered does not look
    // successful.
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[7], 1);
    // The frame carries its own address; the test compares the low 32 bits, as it does for the
    // buffer at 40.
    EXPECT_EQ(at<u32>(p, 8), u32(reinterpret_cast<uintptr_t>(f)));
    EXPECT_EQ(at<u16>(p, 18), 0);
    EXPECT_EQ(at<u32>(p, 24), kOpCtrlInfoRead);
    EXPECT_EQ(at<u32>(p, 28), 0x11223344u);
    EXPECT_EQ(at<u32>(p, 32), 0x55667788u);
    EXPECT_EQ(at<u32>(p, 36), 0x99AABBCCu);
    EXPECT_EQ(at<u32>(p, 40), u32(reinterpret_cast<uintptr_t>(buffer)));
    // The buffer's address and length end at byte 47, and the rest of the frame stays zero.
    for (unsigned i = 48; i < 64; ++i) {
        EXPECT_EQ(f[i], 0) << "byte " << i;
    }
    EXPECT_EQ(p.kind(), 0);
    EXPECT_EQ(p.getCommandCode(), 5u);
    EXPECT_EQ(p.getMbox0(), 0x11223344u);
    EXPECT_EQ(p.getCommandWord(), 0u);
    EXPECT_EQ(p.getTimeout(), 0);
}

TEST(DcmdParams, PrivateTable) {
    char buffer[64];
    // The private row fixes 24 bytes, so a request of 0 still gives 24 in both length fields.
    DcmdZedDpPrvParams oem(kOpOemRecordRead, 0, 0, 0, buffer, 0);
    EXPECT_EQ(oem.getDataLength(), 24u);
    EXPECT_EQ(oem.getFlags(), 0x11);
    EXPECT_EQ(at<u32>(oem, 20), 24u);
    EXPECT_EQ(at<u32>(oem, 44), 24u);

    DcmdZedDpPrvParams set(kOpPrvOemRecordWrite, 0, 0, 0, buffer, 0);
    EXPECT_EQ(set.getDataLength(), 24u);
    EXPECT_EQ(set.getFlags(), 0x09);
    EXPECT_EQ(at<u32>(set, 20), 24u);

    // This row takes the caller's 40, while the next one moves no data and turns the same 40 into
    // 0.
    DcmdZedDpPrvParams caller(kOpPrvMfgPageWrite, 0, 0, 0, buffer, 40);
    EXPECT_EQ(caller.getDataLength(), 40u);
    DcmdZedDpPrvParams none(kOpPrvLdConsistencySet, 0, 0, 0, buffer, 40);
    EXPECT_EQ(none.getDataLength(), 0u);
    EXPECT_EQ(none.getFlags(), 0x01);
    // A main-table opcode has no private row.
    DcmdZedDpPrvParams unknown(kOpCtrlInfoRead, 0, 0, 0, buffer, 0);
    EXPECT_EQ(unknown.getDataLength(), 65535u);
    EXPECT_EQ(unknown.getFlags(), 0x11);
}

TEST(DcmdParams, TablesHaveOneRowPerOpcode) {
    EXPECT_NE(findFwCmdRow(FwCmdTable::Dcmd, kOpDpmStatsClear), nullptr);
    // Driver opcodes are kept out of the dcmd table, so the lookup gives null.
    EXPECT_EQ(findFwCmdRow(FwCmdTable::Dcmd, kOpDrvPciLocationRead), nullptr);
    EXPECT_EQ(getDcmdCategory(kOpCtrlInfoRead), 1);
    EXPECT_EQ(getDcmdCategory(kOpForeignConfigClear), 4);
    EXPECT_EQ(getDcmdCategory(kOpEnclSpare), 8);
    EXPECT_EQ(getDcmdCategory(kOpDpmConfigRead), 255);
}

TEST(DriverParams, FixedLengthCommandWordAndTimeout) {
    char buffer[112];
    // The 4 bytes requested are ignored in favour of the row's 112. Command word and timeout are
    // set without being passed in; a plain dcmd has 0 for both.
    DriverZedDPParams p(kOpDrvPciLocationRead, 1, 2, 3, buffer, 4);
    EXPECT_EQ(p.kind(), 2);
    EXPECT_EQ(p.getDataLength(), 112u);
    EXPECT_EQ(p.getFlags(), 0x11);
    EXPECT_EQ(p.getCommandWord(), 0xF0010000u);
    EXPECT_EQ(p.getTimeout(), 180);
    const u8* f = p.getFrame()->getAddress();
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[7], 0);
    EXPECT_EQ(at<u32>(p, 20), 112u);
    EXPECT_EQ(at<u32>(p, 24), kOpDrvPciLocationRead);
    EXPECT_EQ(at<u32>(p, 36), 3u);

    // A row can have a length without a direction: 4 bytes, flags 0x01. An unknown driver opcode
    // also gets 0x01, where an unknown dcmd opcode gets 0x11.
    DriverZedDPParams none(kOpDrvSpareSignal, 0, 0, 0, buffer, 0);
    EXPECT_EQ(none.getDataLength(), 4u);
    EXPECT_EQ(none.getFlags(), 0x01);
    DriverZedDPParams unknown(0xF0990000, 0, 0, 0, buffer, 0);
    EXPECT_EQ(unknown.getDataLength(), 65535u);
    EXPECT_EQ(unknown.getFlags(), 0x01);
}

TEST(DcdbParams, InquiryFrame) {
    // Bytes 3 and 4 are the allocation length, high byte first: 1 and 0 make 0x0100, or 256,
    // matching the data length.
    const u8 cdb[6] = {0x12, 0, 0, 1, 0, 0};
    u8 buffer[256];
    DcdbZedDpParams p(4, 5, 0, 6, cdb, 256, buffer, 2);
    EXPECT_EQ(p.kind(), 1);
    const u8* f = p.getFrame()->getAddress();
    EXPECT_EQ(f[0], 4);
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[4], 5);
    EXPECT_EQ(f[6], 6);
    EXPECT_EQ(f[7], 1);
    EXPECT_EQ(at<u16>(p, 16), 0x11);
    EXPECT_EQ(at<u16>(p, 18), 30);
    EXPECT_EQ(at<u32>(p, 20), 256u);
    // The CDB starts at 32, so its byte 3 is at 35. Byte 38 is the first one after the six and
    // must be zero.
    EXPECT_EQ(f[32], 0x12);
    EXPECT_EQ(f[35], 1);
    EXPECT_EQ(f[38], 0);
    EXPECT_EQ(at<u32>(p, 48), u32(reinterpret_cast<uintptr_t>(buffer)));
    EXPECT_EQ(at<u32>(p, 52), 256u);
}

TEST(DcdbParams, LongCdbIsCutTo16) {
    u8 cdb[20];
    // Each byte holds its position counted from 1, so the 16 at frame byte 47 (32 + 15) is the
    // last CDB byte kept. A 17 at byte 48 would mean the copy ran into the address field.
    for (unsigned i = 0; i < sizeof cdb; ++i) {
        cdb[i] = u8(i + 1);
    }
    DcdbZedDpParams p(4, 1, 0, 20, cdb, 0, nullptr, 0);
    EXPECT_EQ(p.getCdbLength(), 16);
    const u8* f = p.getFrame()->getAddress();
    EXPECT_EQ(f[6], 16);
    EXPECT_EQ(f[47], 16);
    EXPECT_EQ(f[48], 0); // the buffer address, not CDB byte 17
    EXPECT_EQ(p.getFlags(), 0x01);
}

TEST(StpParams, FrameLayout) {
    u8 fis[24];
    memset(fis, 0xAB, sizeof fis);
    u8 buffer[512];
    // The 24 FIS bytes are cut to 20, and the last one kept is at byte 43. The word 0xCAFE follows
    // directly at 44, so a longer copy would overwrite it.
    StpZedDpParams p(8, 7, 0, fis, 24, 0x1000, 512, buffer, 2, 0xCAFE);
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.getFisLength(), 20u);
    const u8* f = p.getFrame()->getAddress();
    EXPECT_EQ(f[0], 8);
    EXPECT_EQ(f[4], 7);
    // Two address and length pairs: the FIS at 48 and 52, the data at 56 and 60.
    EXPECT_EQ(f[7], 2);
    EXPECT_EQ(at<u16>(p, 16), 0x11);
    EXPECT_EQ(at<u16>(p, 18), 30);
    EXPECT_EQ(f[43], 0xAB);
    EXPECT_EQ(at<u32>(p, 44), 0xCAFEu);
    EXPECT_EQ(at<u32>(p, 48), 0x1000u);
    EXPECT_EQ(at<u32>(p, 52), 20u);
    EXPECT_EQ(at<u32>(p, 56), u32(reinterpret_cast<uintptr_t>(buffer)));
    EXPECT_EQ(at<u32>(p, 60), 512u);
}

TEST(ZedFrame, SettersIgnoreBadOffsets) {
    ZedFrame frame;
    ASSERT_NE(frame.getAddress(), nullptr);
    // Refused writes: 64 is past the end, 3 is odd for two bytes, 6 is no multiple of four and 4
    // no multiple of eight. They are dropped silently, so bytes 0 to 55 must still be zero.
    frame.setU8(64, 1);
    frame.setU16(3, 0xFFFF);
    frame.setU32(6, 0xFFFFFFFF);
    frame.setU32(64, 0xFFFFFFFF);
    frame.setU64(4, ~0ull);
    // Offset 56 is the last that fits eight bytes (56 + 8 = 64). The low byte, 8, is stored first.
    frame.setU64(56, 0x0102030405060708ull);
    const u8* f = frame.getAddress();
    for (unsigned i = 0; i < 56; ++i) {
        EXPECT_EQ(f[i], 0) << "byte " << i;
    }
    EXPECT_EQ(f[56], 8);
    // Clearing zeroes the frame in place, so the pointer taken earlier still shows its bytes.
    frame.clear();
    EXPECT_EQ(f[56], 0);
}

TEST(LibPacketParams, HoldsThePacket) {
    char packet[36];
    ArdlibHb2DpParams p(packet);
    EXPECT_EQ(p.kind(), 4);
    // There is no separate data buffer: the caller's packet is kept by address and returned as the
    // same pointer.
    EXPECT_EQ(p.getBuffer(), nullptr);
    EXPECT_EQ(p.getPacket(), packet);
}

} // namespace
