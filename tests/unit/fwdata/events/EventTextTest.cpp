// The event-record text: the header and the argument lines of every argument type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "fwdata/events/EventText.h"
#include "support/TestSupport.h"

using testsupport::ScopedTempDir;

namespace {

// Marks where the argument lines begin. Its sizeof counts the terminator, which is why
// argumentText subtracts 1.
const char kDataHeader[] = "Event Data:\n===========\n";

// Bytes of the argument area from record offset 32 on.
EventRecord recordOf(u8 type, const std::vector<u8>& args, u32 time = 0) {
    // Everything not given stays zero, so a short argument list reads as if padded with zero bytes
    // up to the end of the area.
    EventRecord r;
    std::memset(&r, 0, sizeof r);
    r.seq = 0x1234;
    r.time = time;
    r.code = 0x3F;
    r.eventClass = 1;
    r.locale = 1;
    r.argType = type;
    // An empty vector may have a null data pointer, which memcpy does not allow even for zero
    // bytes. Longer lists are cut to the size of the argument area.
    if (!args.empty()) {
        std::memcpy(r.args, args.data(), args.size() < sizeof r.args ? args.size() : sizeof r.args);
    }
    std::strcpy(r.description, "description");
    return r;
}

// Writes the record through the real log file and returns what reached the disk. The temporary
// directory has to exist before openLog, because the bare file name is expected to land in it, and
// the file is closed before it is read back.
std::string textOf(const EventRecord& r) {
    ScopedTempDir dir;
    FileHandle* file = FileIO::getInstance()->openLog("event.txt", true);
    EXPECT_NE(file, nullptr);
    if (file == nullptr) {
        return "";
    }
    EXPECT_EQ(eventtext::writeEvent(r, file), 0);
    FileIO::getInstance()->close(file);
    return testsupport::readFile(dir.file("event.txt"));
}

std::string argumentText(const EventRecord& r) {
    const std::string text = textOf(r);
    const size_t at = text.find(kDataHeader);
    // The replacement text matches no expected value, so a missing header fails the comparison
    // with a readable reason instead of throwing from substr.
    return at == std::string::npos ? "<no data header>" : text.substr(at + sizeof kDataHeader - 1);
}

// Takes plain ints so that the tables can write values such as 252 or 'h' without a cast for each
// one.
std::vector<u8> bytes(std::initializer_list<int> values) {
    std::vector<u8> out;
    for (int v : values) {
        out.push_back(u8(v));
    }
    return out;
}

// The time zone belongs to the whole process, so the fixture saves it, sets UTC and puts the old
// one back for the tests that follow. hadTz keeps an unset TZ apart from one set to an empty text.
class EventTextTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        useZone("UTC");
    }
    void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library is told to read TZ again, otherwise it could go on converting with the
        // zone it already knows.
        tzset();
    }
    void TearDown() override {
        if (hadTz) {
            setenv("TZ", saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::string saved;
    bool hadTz = false;
};

struct ArgCase {
    const char* what;
    u8 type;
    std::vector<u8> args;
    const char* text;
};

// Multi-byte values are stored low byte first. The LD reference 3, 1 is 3 + 1 * 256 = 259, and the
// LBA with 1 in both halves is 4294967296 + 1. For the spare, byte 8 holds the flags, byte 11 the
// number of arrays and two-byte references follow from byte 12, so 2, 1, 0, 4, 0 prints 1 and 4.
// Type 14 prints nothing at all, which differs from the None of the types without a layout.
const ArgCase kArgCases[] = {
    {"no arguments", 0, {}, "None\n"},
    {"LD reference", 2, bytes({3, 1, 9, 9}), "Target Id: 259\n"},
    {"LD count", 3, bytes({2, 0, 0, 0, 5, 0, 0, 0}), "LD Count: 5\nTarget Id: 2\n"},
    {"LBA of a drive", 12, bytes({1, 0, 0, 0, 1, 0, 0, 0, 8, 0, 2, 3}),
     "Device ID: 8\nEnclosure Index: 2\nSlot Number: 3\nLBA: 4294967297\n"},
    {"type 7", 7, {}, "None\n"},
    {"type 14", 14, bytes({1, 2, 3}), ""},
    {"drive state", 15, bytes({9, 0, 1, 4, 2, 0, 0, 0, 3, 0, 0, 0}),
     "Device ID: 9\nEnclosure Index: 1\nSlot Number: 4\nPrevious state: 2\nNew state: 3\n"},
    {"PCI ids", 16, bytes({0x00, 0x10, 0x5d, 0x00, 0x34, 0x12, 0xff, 0xff}),
     "VendorId: 1000\nDeviceId: 5d\nSubVendorId: 1234\nSubDeviceId: ffff\n"},
    {"text", 18, bytes({'h', 'i'}), "String: hi\n"},
    {"strip of a CC inconsistency", 9, bytes({7, 0, 0, 0, 0, 0, 0, 0, 1, 0}), "Target Id: 1\nStrip: 7\n"},
    {"spare without flags", 22, bytes({13, 0, 0, 5, 0, 0, 0, 0, 0}),
     "Device ID: 13\nEnclosure Index: 0\nSlot Number: 5\nSpare Type:   \nArrays Dedicated to:\n"},
    {"dedicated spare with affinity", 22, bytes({13, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 2, 1, 0, 4, 0}),
     "Device ID: 13\nEnclosure Index: 0\nSlot Number: 5\nSpare Type: Dedicated  Enclosure Affinity\n"
     "Arrays Dedicated to:1 4 \n"},
    {"remap past 32 bits", 26,
     bytes({0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 14, 0, 1, 6}),
     "Device ID: 14\nEnclosure Index: 1\nSlot Number: 6\nBad LBA     : 8589934592\nRemapped LBA: 1\n"},
    {"port and phy", 27, bytes({3, 0, 0, 0, 7, 0, 0, 0}), "Port: 3\nPhy : 7\n"},
    {"SAS addresses", 29,
     bytes({8, 0, 252, 0, 1, 2, 0, 0, 0x10, 0, 0xb1, 0xa0, 0, 0xc5, 0, 0x50, 0x11, 0, 0, 0, 0, 0, 0, 0}),
     "Device ID: 8\nEnclosure Device ID: 252\nEnclosure Index: 1\nSlot Number: 2\n"
     "SAS Address 1: 5000c500a0b10010\nSAS Address 2: 11\n"},
    {"types 30 to 33", 31, {}, "None\n"},
    {"redundant path", 34, bytes({0, 0, 0, 0, 1, 0, 0, 0}), "Redundant path is 1 \n"},
    {"past the last layout", 200, {}, "None\n"},
};

TEST(EventText, ArgumentsByType) {
    for (const ArgCase& c : kArgCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(argumentText(recordOf(c.type, c.args)), c.text);
    }
}

TEST(EventText, SpareArrayCountStopsAtTheArgumentArea) {
    // The 96 argument bytes are record bytes 32 to 127. The count byte claims 255 arrays, which
    // would need 510 bytes, but from byte 44 on there are 84, enough for 42 references of two
    // bytes.
    std::vector<u8> args(96, 0);
    args[11] = 0xFF; // record byte 43
    const std::string text = argumentText(recordOf(22, args));
    const std::string arrays = text.substr(text.find("to:") + 3);
    size_t zeros = 0;
    // Each zero reference prints as a 0 and a blank, and stepping by two characters counts each
    // pair once.
    for (size_t at = arrays.find("0 "); at != std::string::npos; at = arrays.find("0 ", at + 2)) {
        ++zeros;
    }
    EXPECT_EQ(zeros, 42u) << "bytes 44 to 127 hold 42 array references";
}

TEST(EventText, CdbAndSenseBytesAsFourDigits) {
    // The sense bytes start 16 bytes after the CDB, whatever CDB length is given: here the length
    // is 6, and the sense data still begins at args[24].
    std::vector<u8> args(88, 0);
    args[0] = 8;
    args[4] = 6;    // CDB length
    args[5] = 18;   // sense length
    args[8] = 0x12; // first CDB byte, record byte 40
    args[24] = 0x70; // first sense byte, record byte 56
    const std::string text = argumentText(recordOf(1, args));
    EXPECT_EQ(text.substr(0, 54), "Device ID: 8\nEnclosure Index: 0\nSlot Number: 0\nCDB Len");
    // Each byte is printed as four hex digits, so 0x12 becomes 0012 and not half of a 16-bit word.
    EXPECT_NE(text.find("CDB Data:\n0012 0000 "), std::string::npos);
    EXPECT_NE(text.find("0000 Sense Length: 18\nSense Data:\n0070 0000 "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "0000 ") << "no line end after the last sense byte";
}

TEST_F(EventTextTime, HeaderLines) {
    struct Case {
        const char* what;
        u32 time;
        int8_t eventClass;
        u16 locale;
        const char* lines;
    };
    // A top byte of 0xFF marks a time since the reboot, and the lower 24 bits are its seconds,
    // here 3600. Otherwise the value counts seconds from the start of 2000, so 0 is the base date
    // itself, and the date is followed by an empty line that the other form lacks. The locale
    // takes at least two hex digits: 1 prints as 01 and 0x100 in full.
    const Case cases[] = {
        {"since reboot", 0xFF000000u | 3600, 1, 1,
         "\n\nseqNum: 0x00001234\nSeconds since last reboot: 3600\nCode: 0x0000003f\nClass: 1\nLocale: 0x01\n"},
        {"the base date", 0, -1, 0x100,
         "\n\nseqNum: 0x00001234\nTime: Sat Jan  1 00:00:00 2000\n\nCode: 0x0000003f\nClass: -1\n"
         "Locale: 0x100\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventRecord r = recordOf(0, {}, c.time);
        r.eventClass = c.eventClass;
        r.locale = c.locale;
        const std::string text = textOf(r);
        // Compares the beginning alone, so the description and the argument lines do not matter
        // here.
        EXPECT_EQ(text.substr(0, std::strlen(c.lines)), c.lines);
    }
}

TEST_F(EventTextTime, SummerTimeIsShownAsTheControllerCountsIt) {
    // The controller counts standard time: 182 days after the base is midnight of 1 July, not 01:00.
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2000 is a leap year: 31 + 29 + 31 + 30 + 31 + 30 = 182 days reach 1 July. Summer time is in
    // force in this zone then, and a plain local conversion would add its hour.
    const std::string text = textOf(recordOf(0, {}, 182u * 86400u));
    EXPECT_NE(text.find("Time: Sat Jul  1 00:00:00 2000\n"), std::string::npos) << text;
}

TEST(EventText, DescriptionIsCutAt127Characters) {
    EventRecord r = recordOf(14, {});
    // Overwrites the terminator too, so the writer has to stop by itself at the length of the
    // field. The line end in the expected text rules out a 128th character.
    std::memset(r.description, 'x', sizeof r.description);
    const std::string text = textOf(r);
    EXPECT_NE(text.find("Event Description: " + std::string(127, 'x') + "\n"), std::string::npos);
}

TEST_F(EventTextTime, TimeArgumentWithoutTheSummerCorrection) {
    // The time comes first in the arguments and the elapsed seconds second, while the text shows
    // them the other way round. 60 seconds after the base is 00:01:00 because the fixture has set
    // UTC.
    EventRecord r = recordOf(19, bytes({60, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(argumentText(r), "Elapsed Time since power-on: 5\nTime: Sat Jan  1 00:01:00 2000\n\n");
}

} // namespace
