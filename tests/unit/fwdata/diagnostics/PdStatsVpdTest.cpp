// The drive statistics reads (mailbox, reply length, what reaches the caller on success and on failure)
// and the enclosure vital product data read (which enclosures answer, the three INQUIRY frames, the
// fields taken from them and where a failing page stops).
#include <cstring>
#include <string>
#include <vector>

#include "wire/FwOpcodes.h"
#include "fwdata/drives/PdDataZed.h"
#include "wire/blocks/PdPerfStats.h"
#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::Patch;
using testsupport::patchFault;
using testsupport::SimMachine;
using testsupport::statusFault;
using testsupport::textPatch;

namespace {

// Drive 8 (252:0, sequence number 1): its reference is 0x00010008. The enclosure device is 252.
constexpr u16 kDrive = 8;
constexpr u16 kEnclosure = 252;
// Two markers that differ from each other and from zero: this one fills the caller's memory
// beforehand, the next is patched into the reply. Any byte of the result then tells who wrote it
// last.
constexpr u8 kUntouched = 0x5A;
constexpr u8 kReplied = 0xC3;

// Gives null if the manager, the device or the expected data type isn't there, so callers check
// the pointer before using it.
PdDataZed* dataOf(SimMachine& m, u16 deviceId) {
    PhysicalDevice* pd = m.rm() ? m.rm()->getPd(deviceId) : nullptr;
    return pd ? dynamic_cast<PdDataZed*>(pd->getData()) : nullptr;
}

// One row for each kind of read. call brings getters with different arguments to one signature, so
// the same checks run for all of them.
struct StatsRead {
    const char* name;
    int (*call)(PdDataZed*, void*);
    const char* mbox;
    u32 length;
    bool zeroedOnFailure; // the histogram lands in the caller's block, which is cleared first
};

// The mailbox text is in byte order: 08 00 01 00 is the reference 0x00010008 with its lowest byte
// first, and the fifth byte is the kind of statistics. That is 1, 2 or 4 as passed by the caller,
// and a fixed 3 for the histogram.
const StatsRead kStatsReads[] = {
    {"statistics", [](PdDataZed* d, void* out) { return d->getPerfStats(1, out); }, "080001000100000000000000",
     kLenPdPerfStats, false},
    {"extended, type 2", [](PdDataZed* d, void* out) { return d->getPerfStatsEx(2, out); },
     "080001000200000000000000", kLenPdPerfStatsExFull, false},
    {"extended, type 4", [](PdDataZed* d, void* out) { return d->getPerfStatsEx(4, out); },
     "080001000400000000000000", kLenPdPerfStatsEx, false},
    {"histogram", [](PdDataZed* d, void* out) { return d->getPerfHistogram(out); }, "080001000300000000000000",
     kLenPdPerfHistogram, true},
};

TEST(PdStats, FramesAndTheReplyTheCallerGets) {
    for (const StatsRead& r : kStatsReads) {
        SCOPED_TRACE(r.name);
        // The reply's first and last bytes are marked; the caller's block is longer than the reply.
        SimMachine m(SimMachine::DefaultMachine{},
                     patchFault(kOpDpmStatsRead, {testsupport::valuePatch(0, kReplied),
                                                  testsupport::valuePatch(r.length - 1, kReplied)}));
        PdDataZed* data = dataOf(m, kDrive);
        ASSERT_NE(data, nullptr);
        // Finding the drive sends commands of its own. Dropping them from the trace leaves the one
        // read made by the call under test.
        m.clearTrace();
        // Eight spare bytes past the full extended reply leave room to look at the byte just
        // behind it.
        std::vector<u8> out(kLenPdPerfStatsExFull + 8, kUntouched);
        ASSERT_EQ(r.call(data, out.data()), 0);
        ASSERT_EQ(m.count(kOpDpmStatsRead), 1);
        EXPECT_EQ(m.fields(kOpDpmStatsRead, "mbox").front(), r.mbox);
        EXPECT_EQ(m.lengths(kOpDpmStatsRead).front(), r.length);
        EXPECT_EQ(m.fields(kOpDpmStatsRead, "dir").front(), "F");
        EXPECT_EQ(out[0], kReplied);
        // The reply has zero here and the buffer held 0x5A, so this shows that the bytes between
        // the two markers are copied as well.
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[r.length - 1], kReplied);
        // Nothing past the reply's length is written.
        EXPECT_EQ(out[r.length], kUntouched);
    }
}

TEST(PdStats, AFailedReadLeavesTheBlockOrClearsTheHistogram) {
    for (const StatsRead& r : kStatsReads) {
        SCOPED_TRACE(r.name);
        SimMachine m(SimMachine::DefaultMachine{}, statusFault(kOpDpmStatsRead, 0x0C));
        PdDataZed* data = dataOf(m, kDrive);
        ASSERT_NE(data, nullptr);
        std::vector<u8> out(kLenPdPerfStatsExFull + 8, kUntouched);
        EXPECT_EQ(r.call(data, out.data()), 0x0C);
        // The histogram is cleared before the read, so a failure leaves zeros up to the reply's
        // length. The other reads leave the caller's bytes alone on failure.
        EXPECT_EQ(out[0], r.zeroedOnFailure ? 0 : kUntouched);
        EXPECT_EQ(out[r.length - 1], r.zeroedOnFailure ? 0 : kUntouched);
        // Holds for the histogram too: clearing stops at the reply's length, just as copying does.
        EXPECT_EQ(out[r.length], kUntouched);
        EXPECT_EQ(r.call(data, nullptr), -1);
    }
}

// A pass-through INQUIRY fault on the nth INQUIRY to the enclosure: patches of its reply, or a status.
std::string inquiryFault(int nth, const std::vector<Patch>& patches, int status = -1) {
    // Opcode 18 is 0x12, INQUIRY. Type 6 with command 0 is the same pair that the trace shows as
    // pkt=6/0 in the test below.
    std::string text = "{\"type\": 6, \"command\": 0, \"opcode\": 18, \"target\": " + std::to_string(kEnclosure) +
                       ", \"nth\": " + std::to_string(nth) + ", \"repeat\": 1";
    // With a negative status the key is left out, so the INQUIRY is answered normally and just its
    // patches apply.
    if (status >= 0) {
        text += ", \"status\": " + std::to_string(status);
    }
    if (!patches.empty()) {
        text += ", \"patch\": [";
        for (size_t i = 0; i < patches.size(); ++i) {
            text += (i ? ", " : "") + std::string("{\"offset\": ") + std::to_string(patches[i].offset) +
                    ", \"bytes\": \"" + patches[i].hex + "\"}";
        }
        text += "]";
    }
    return text + "}";
}

// The reply fields have a fixed width and no terminator, so the length is given explicitly and
// zero bytes are kept in the text.
std::string bytesText(const u8* at, size_t n) {
    return std::string(reinterpret_cast<const char*>(at), n);
}

struct VpdCase {
    const char* name;
    const char* vendor;
    const char* product;
    int failingInquiry; // 0: none, else the INQUIRY (1 standard, 2 page 0x01, 3 page 0xC3) answered 4
    int result;
    // Becomes 1 once the model matches and page 0x01 has been read. A failure there leaves 0,
    // while a failure on page 0xC3 comes later and leaves 1 together with an error result.
    u8 found;
    std::vector<std::string> cdbs; // the INQUIRYs sent, in order
    const char* serial;
    const char* partNumber;
    const char* zoning;
};

TEST(EnclosureVpd, ModelsPagesAndFailures) {
    // Six CDB bytes in hex: the opcode 12, the bit that asks for a vital data page, the page code,
    // an allocation length of 0x00FF, which is 255 bytes, and a zero control byte.
    const std::string standard = "12000000FF00";
    const std::string page01 = "12010100FF00";
    const std::string pageC3 = "1201C300FF00";
    // Names are compared whole once the blanks around them are gone: a product with one more digit
    // does not match, and then no page is asked for and no serial is taken.
    const VpdCase cases[] = {
        {"a known model", "IBM", "EXP2512", 0, 0, 1, {standard, page01, pageC3}, "SERIAL01", "FRU12345", "ZON1"},
        {"blanks around the names", " IBM", "  EXP2524", 0, 0, 1, {standard, page01, pageC3}, "SERIAL01",
         "FRU12345", "ZON1"},
        {"another vendor", "VOR", "EXP2512", 0, 0, 0, {standard}, "", "", ""},
        {"another model", "IBM", "EXP25120", 0, 0, 0, {standard}, "", "", ""},
        {"standard inquiry fails", "IBM", "EXP2512", 1, 4, 0, {standard}, "", "", ""},
        {"page 0x01 fails", "IBM", "EXP2512", 2, 4, 0, {standard, page01}, "SERIAL01", "", ""},
        {"page 0xC3 fails", "IBM", "EXP2512", 3, 4, 1, {standard, page01, pageC3}, "SERIAL01", "FRU12345", ""},
    };
    for (const VpdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The faults are tied to the first, second and third INQUIRY, so they rely on the order
        // standard, page 0x01, page 0xC3. In a failing case the status 4 is added to the fault for
        // that step.
        std::vector<std::string> faults = {
            inquiryFault(1, {textPatch(36, "SERIAL01")}, c.failingInquiry == 1 ? 4 : -1),
            inquiryFault(2, {textPatch(5, "P1F"), textPatch(8, "FRU12345"), textPatch(26, "ESM123")},
                         c.failingInquiry == 2 ? 4 : -1),
            inquiryFault(3, {textPatch(8, "ZON1")}, c.failingInquiry == 3 ? 4 : -1),
        };
        SimMachine m(SimMachine::DefaultMachine{}, faults[0] + ", " + faults[1] + ", " + faults[2]);
        // Vendor and product are written into the simulator's state before dataOf first asks for
        // the manager, so the enclosure is loaded with these names.
        Json doc = m.readState();
        doc["controllers"][0]["enclosures"][0]["inquiry"] = {{"vendor", c.vendor}, {"product", c.product}};
        m.writeState(doc);
        PdDataZed* data = dataOf(m, kEnclosure);
        ASSERT_NE(data, nullptr);
        m.clearTrace();

        // The 9 and the x bytes show that found and the zoning mode are written even when nothing
        // matches. The other fields start as zeros, which is what an untouched field is compared
        // with.
        u8 found = 9;
        u8 serial[8] = {}, pageField[3] = {}, partNumber[8] = {}, esmSerial[6] = {};
        u8 zoning[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(data->getEnclosureVpd(&found, serial, pageField, partNumber, esmSerial, zoning), c.result);
        EXPECT_EQ(found, c.found);
        std::vector<std::string> sent;
        for (const std::string& line : m.traceLines()) {
            if (line.find("pkt=6/0 ") != std::string::npos && line.find(" tgt=252 ") != std::string::npos) {
                // Adding 5 steps over the text " cdb=" itself, and the CDB then runs up to the
                // next blank.
                size_t at = line.find(" cdb=") + 5;
                sent.push_back(line.substr(at, line.find(' ', at) - at));
            }
        }
        EXPECT_EQ(sent, c.cdbs);
        // The serial comes from the standard INQUIRY, so it stays filled in when a later page
        // fails. An empty expected text stands for eight zero bytes.
        EXPECT_EQ(bytesText(serial, 8), std::string(c.serial).empty() ? std::string(8, '\0') : c.serial);
        EXPECT_EQ(bytesText(partNumber, 8), std::string(c.partNumber).empty() ? std::string(8, '\0') : c.partNumber);
        // These two fields come from the same page as the part number, so they are checked in the
        // cases where that page was read.
        if (*c.partNumber) {
            EXPECT_EQ(bytesText(pageField, 3), "P1F");
            EXPECT_EQ(bytesText(esmSerial, 6), "ESM123");
        }
        // The zoning mode is cleared before anything is read.
        EXPECT_EQ(bytesText(zoning, 4), std::string(c.zoning).empty() ? std::string(4, '\0') : c.zoning);
    }
}

} // namespace
