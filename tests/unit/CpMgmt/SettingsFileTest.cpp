// The key=value settings files: line splitting, the bounded line reader, the value readers, the settings
// table applied to a block, the verify comparison and the OEM ids.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CpMgmt/CmdPro/controller/AdpSetVerifyCp.h"
#include "CpMgmt/CmdPro/controller/AdpSettingsCvnCp.h"
#include "CpMgmt/OemManager.h"
#include "CpMgmt/SettingsFile.h"
#include "support/TestSupport.h"

namespace {

using Setting = AdpSettingsCvnCp::Setting;
using Check = AdpSetVerifyCp::Check;

// Each test gets a directory of its own for the files it writes, and pairs reads such a file to
// its end, so a test can compare the whole outcome as a list of strings.
class SettingsFileTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;

    std::string write(const std::string& name, const std::string& text) {
        // Binary mode writes the bytes just as given. The stream is a temporary that is destroyed
        // at the end of this statement, so the file is flushed and closed before its path is
        // returned and read.
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return dir.file(name);
    }
    // The key|value pairs the reader gives.
    std::vector<std::string> pairs(const std::string& path, bool trimLeft) {
        settings::KeyValueFile file(path);
        std::vector<std::string> out;
        char* key = nullptr;
        char* value = nullptr;
        while (file.next(trimLeft, &key, &value)) {
            // Copied into a string at once, so the list does not depend on what the pointers refer
            // to after the next call.
            out.push_back(std::string(key) + "|" + value);
        }
        return out;
    }
};

} // namespace

// The rows fix the order of the steps: the text from '#' on is cut first, so a '#' before the '='
// leaves no pair. The key is upper-cased, and blanks at the end of key and value go in both modes.
// trimLeft also removes the leading ones: "OEM = X" gives "OEM| X" without it and "OEM|X" with it.
// A second '=' ends the value, and an empty key or value makes the line be skipped.
TEST(SettingsLine, SplitsAtEqualsAfterTheComment) {
    struct Case {
        const char* line;
        bool trimLeft;
        const char* pair; // null: skipped
    } cases[] = {
        {"BackgroundRate=30\n", false, "BACKGROUNDRATE|30"},
        {"OEM = X\n", false, "OEM| X"},
        {"OEM = X \t\r\n", true, "OEM|X"},
        {" KEY=1\n", false, " KEY|1"},
        {" KEY=1\n", true, "KEY|1"},
        {"KEY=1=2\n", false, "KEY|1"},
        {"KEY=1 # note\n", false, "KEY|1"},
        {"# KEY=1\n", false, nullptr},
        {"KEY#=1\n", false, nullptr},
        {"KEY\n", false, nullptr},
        {"KEY=\n", false, nullptr},
        {"KEY=   \n", true, nullptr},
        {"=1\n", false, nullptr},
        {"\n", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The split takes a writable line, so the literal is copied into an array first. strncpy
        // adds no terminator when the text fills the space, hence the explicit zero in the last
        // byte.
        char line[settings::kLineSize];
        strncpy(line, c.line, sizeof line - 1);
        line[sizeof line - 1] = '\0';
        char* key = nullptr;
        char* value = nullptr;
        bool split = settings::splitKeyValue(line, c.trimLeft, &key, &value);
        EXPECT_EQ(split, c.pair != nullptr);
        // Skipped when the outcome is already wrong, since a null pair or an unset key must not be
        // turned into a string.
        if (split && c.pair) {
            EXPECT_EQ(std::string(key) + "|" + value, c.pair);
        }
    }
}

// The tail of an over-long line is dropped, not read as the next line.
TEST_F(SettingsFileTest, LongLineTailIsDroppedAndTheNextLineRead) {
    // The key and value take 13 characters and the 300 blanks push BACKGROUNDRATE=101 past the
    // limit. If the tail were read as a line of its own, it would show up as a fifth pair.
    std::string longLine = "PHYPOLARITY=1" + std::string(300, ' ') + "BACKGROUNDRATE=101\n";
    // Ten characters of key and '=' plus 244 digits fill a line to the limit. It must come through
    // whole, and the reader must not take the following READAHEAD line for its tail and drop it.
    std::string exact = "FLUSHTIME=" + std::string(244, '4') + "\n"; // 254 characters and its break
    std::string path = write("long.txt", longLine + exact + "READAHEAD=2\nX=" + std::string(5000, '1'));
    std::vector<std::string> got = pairs(path, false);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "PHYPOLARITY|1");
    EXPECT_EQ(got[1], "FLUSHTIME|" + std::string(244, '4'));
    EXPECT_EQ(got[2], "READAHEAD|2");
    // The last line has no line break and is cut at the same limit: "X=" and 252 digits make 254
    // characters.
    EXPECT_EQ(got[3], "X|" + std::string(252, '1'));
}

TEST_F(SettingsFileTest, BinaryBytesEndTheirLineAndReadingGoesOn) {
    // The zero after KEY=1 is part of the data. The length is therefore passed as the array size
    // less its own terminator; a string built from the pointer alone would end after KEY=1.
    const char bytes[] = "KEY=1\0GARBAGE=9\n\xff\xfe=\x01\nNEXT=2";
    std::string text(bytes, sizeof bytes - 1);
    std::vector<std::string> got = pairs(write("binary.txt", text), true);
    ASSERT_EQ(got.size(), 3u);
    // The zero byte ends the line's text, so GARBAGE=9 after it is dropped with the rest of that
    // line and gives no pair.
    EXPECT_EQ(got[0], "KEY|1");
    // Bytes outside ASCII pass through the upper-casing unchanged, and the control byte is not
    // trimmed as a blank, so the value is not empty.
    EXPECT_EQ(got[1], "\xff\xfe|\x01");
    EXPECT_EQ(got[2], "NEXT|2");
}

TEST_F(SettingsFileTest, OnlyRegularFilesOpen) {
    // Nothing ever writes to this fifo, so a plain blocking open for reading would wait for good;
    // the reader has to refuse it without hanging.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
    for (const char* name : {"missing", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        settings::KeyValueFile file(dir.file(name));
        EXPECT_FALSE(file.isOpen());
        char* key = nullptr;
        char* value = nullptr;
        // Asking a reader that did not open for a pair is allowed and ends the reading at once.
        EXPECT_FALSE(file.next(false, &key, &value));
    }
    // A device that yields zero bytes without end and never a line break, so reading it as a
    // settings file would not finish.
    EXPECT_FALSE(settings::KeyValueFile("/dev/zero").isOpen());
    // An empty file still counts as open: isOpen tells about the kind of file, not about its
    // content.
    EXPECT_TRUE(settings::KeyValueFile(write("plain.txt", "")).isOpen());
}

// Groups are hexadecimal, with or without 0x, and fill the address from its highest byte down;
// missing ones stay zero, so "5" becomes 05 followed by seven zero bytes. A group above FF is
// refused, such as "fff" or "100", and so is anything after the eighth group, even a lone colon.
// Within a group, the text after the last hex digit is ignored.
TEST(SettingsValues, SasAddressGroups) {
    struct Case {
        const char* text;
        int result;
        u64 address;
    } cases[] = {
        {" 50:06:05:b0:00:c7:4a:10", 0, 0x500605B000C74A10ull},
        {"0x50: 0x06:05", 0, 0x5006050000000000ull},
        {"5", 0, 0x0500000000000000ull},
        {"50:06:05:b0:00:c7:4a:100", 1, 0},
        {"fff", 1, 0},
        {"1:2:3:4:5:6:7:8:9", 1, 0},
        {"1:2:3:4:5:6:7:8:", 1, 0},
        {"50zz:06", 0, 0x5006000000000000ull},
        // Read from the first 31 characters: the seventh group is cut to "0", the rest is past them.
        {"0x01:0x02:0x03:0x04:0x05:0x06:0x07:0x08:0x09", 0, 0x0102030405060000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as 1 so that the rows with result 1 prove something: a refused text sets the
        // address to 0 and does not leave the old value.
        u64 address = 1;
        EXPECT_EQ(settings::parseSasAddress(c.text, &address), c.result);
        EXPECT_EQ(address, c.address);
    }
}

// Reading stops at the first character that is no digit, and text without digits gives 0. Values
// above 32 bits are kept, as 4294967296 shows, and far larger ones end at 2^33 in either
// direction. Too large a number thus stays too large for the range checks and does not wrap into
// an accepted one.
TEST(SettingsValues, DecimalNumbers) {
    struct Case {
        const char* text;
        i64 value;
    } cases[] = {{"30", 30},
                 {" +30x", 30},
                 {"-1", -1},
                 {"abc", 0},
                 {"", 0},
                 {"4294967296", 4294967296ll},
                 {"99999999999999999999999", i64(1) << 33},
                 {"-99999999999999999999", -(i64(1) << 33)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings::decimalValue(c.text), c.value);
    }
}

// The rows sit on both sides of each limit. 4294967396 is 2^32 + 100 and would pass as 100 if it
// were cut to 32 bits before the check. PHYPOLARITY has no such check and keeps the low byte, so
// 300 is stored as 44. SPINDOWNTIME spans bytes 56 and 57, and its 0 is accepted but not written,
// which is why byte 56 keeps 0x0C.
TEST(SettingsApply, ValuesAcceptedOrRefused) {
    struct Case {
        const char* key;
        const char* value;
        Setting result;
        size_t byte; // the byte to look at
        u8 expected; // its value afterwards (it starts as 0x0C)
    } cases[] = {
        {"BACKGROUNDRATE", "100", Setting::STORED, 9, 100},
        {"BACKGROUNDRATE", "101", Setting::INVALID_VALUE, 9, 0x0C},
        {"BACKGROUNDRATE", "-1", Setting::INVALID_VALUE, 9, 0x0C},
        {"BACKGROUNDRATE", "4294967396", Setting::INVALID_VALUE, 9, 0x0C},
        {"FLUSHTIME", "255", Setting::STORED, 11, 255},
        {"FLUSHTIME", "256", Setting::INVALID_VALUE, 11, 0x0C},
        {"PHYPOLARITY", "300", Setting::STORED, 8, 300 & 0xFF},
        {"PHYPOLARITY", "-1", Setting::STORED, 8, 0xFF},
        {"ZCRCONFIG", "1", Setting::STORED, 19, 1},
        {"ZCRCONFIG", "16", Setting::STORED, 19, 16},
        {"ZCRCONFIG", "31", Setting::STORED, 19, 31},
        {"ZCRCONFIG", "2", Setting::INVALID_VALUE, 19, 0x0C},
        {"ZCRCONFIG", "32", Setting::INVALID_VALUE, 19, 0x0C},
        {"STRIPESIZE", "3", Setting::STORED, 10, 3},
        {"STRIPESIZE", "8", Setting::STORED, 10, 8},
        {"STRIPESIZE", "2", Setting::INVALID_VALUE, 10, 0x0C},
        {"STRIPESIZE", "9", Setting::INVALID_VALUE, 10, 0x0C},
        {"SPINDOWNTIME", "0", Setting::STORED, 56, 0x0C},
        {"SPINDOWNTIME", "29", Setting::INVALID_VALUE, 56, 0x0C},
        {"SPINDOWNTIME", "30", Setting::STORED, 56, 30},
        {"SPINDOWNTIME", "65535", Setting::STORED, 57, 0xFF},
        {"SPINDOWNTIME", "65536", Setting::INVALID_VALUE, 57, 0x0C},
        {"SMARTERENABLED", "1", Setting::STORED, 65, 0x4C},
        {"SSDSMARTERENABLED", "1", Setting::STORED, 65, 0x8C},
        {"SMARTERENABLED", "2", Setting::INVALID_VALUE, 65, 0x0C},
        {"DISABLEPOWERSAVINGS", "1", Setting::STORED, 55, 1},
        {"DETECTCMETIMER", "7", Setting::STORED, 68, 7},
        {"SUBVENDORID", "0x1234", Setting::STORED, 8, 0x0C},
        {"OEM", "X", Setting::STORED, 8, 0x0C},
        // Only the verify file knows these; the extended keys need a valid length above 64.
        {"DISABLEONLINECTRLRESET", "1", Setting::UNKNOWN_KEY, 54, 0x0C},
        {"TTYLOGINFLASH", "1", Setting::UNKNOWN_KEY, 64, 0x0C},
        {"NOSUCHKEY", "1", Setting::UNKNOWN_KEY, 8, 0x0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        MfcDefaultsBlock block;
        // A fill other than zero shows both an untouched byte and the single bits a key changes:
        // SMARTERENABLED sets 0x40 in byte 65 and gives 0x4C, SSDSMARTERENABLED sets 0x80 and
        // gives 0x8C.
        memset(&block, 0x0C, sizeof block);
        // Has to follow the fill, which writes this field too. With length 0 the extended keys
        // stay unknown, as the TTYLOGINFLASH row expects.
        block.validLength = 0;
        testing::internal::CaptureStdout();
        // The last two arguments are the lowest and highest STRIPESIZE accepted, so 3 and 8 are
        // stored while 2 and 9 are refused.
        EXPECT_EQ(AdpSettingsCvnCp::applySetting(&block, c.key, c.value, 3, 8), c.result);
        std::string printed = testing::internal::GetCapturedStdout();
        // OEM is the one key in the table that prints; the others, refused ones included, must
        // leave any message to the caller.
        EXPECT_EQ(printed, strcmp(c.key, "OEM") == 0 ? "OEM =X\n" : "");
        EXPECT_EQ(reinterpret_cast<const u8*>(&block)[c.byte], c.expected);
    }
}

// These keys share one byte, so each may change only its own bits. TTYLOGINFLASH sets bit 0 (F0 to
// F1) and AUTOENHANCEDIMPORT clears bit 1 (FF to FD). BREAKMIRRORRAIDSUPPORT has two bits: of the
// value 7 only 3 is kept, and shifted left by two it gives 0x0C.
TEST(SettingsApply, ExtendedBitsKeepTheRestOfTheirByte) {
    struct Case {
        const char* key;
        const char* value;
        u8 before;
        u8 after;
    } cases[] = {
        {"TTYLOGINFLASH", "1", 0xF0, 0xF1},
        {"AUTOENHANCEDIMPORT", "0", 0xFF, 0xFD},
        {"BREAKMIRRORRAIDSUPPORT", "7", 0x00, 0x0C},
        {"ENABLESHIELDSTATE", "1", 0x01, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MfcDefaultsBlock block = {};
        // Above 64, so the extended keys are known here, unlike in the table before, where the
        // length is 0.
        block.validLength = 72;
        block.flags64 = c.before;
        EXPECT_EQ(AdpSettingsCvnCp::applySetting(&block, c.key, c.value, 0, 0), Setting::STORED);
        EXPECT_EQ(block.flags64, c.after);
    }
}

TEST(SettingsApply, SasAddressLandsWithItsFirstGroupInByteSeven) {
    MfcDefaultsBlock block = {};
    EXPECT_EQ(AdpSettingsCvnCp::applySetting(&block, "SASADDRESS", " 50:06:05:b0:00:c7:4a:10", 0, 0),
              Setting::STORED);
    const u8* bytes = reinterpret_cast<const u8*>(&block);
    // The address is the first field of the block and is stored as a 64-bit number with its low
    // byte first, so the first group, 50, ends up in byte 7 and the last one, 10, in byte 0.
    EXPECT_EQ(bytes[7], 0x50);
    EXPECT_EQ(bytes[6], 0x06);
    EXPECT_EQ(bytes[0], 0x10);
    // parseSasAddress sets its result to 0 when it refuses a text, so a known value here shows
    // that the refused result never reaches the block.
    block.sasAddress = 42;
    EXPECT_EQ(AdpSettingsCvnCp::applySetting(&block, "SASADDRESS", "1:2:3:4:5:6:7:8:9", 0, 0),
              Setting::INVALID_VALUE);
    EXPECT_EQ(block.sasAddress, 42u);
}

// Values are compared as whole numbers, not as the byte they would be stored in: 286 is 256 + 30
// and still differs from 30, as 257 differs from 1. The PCI ids are read as hexadecimal and only
// their low 16 bits count, so 0x11000 equals 0x1000.
TEST(SettingsVerify, EachKeyAgainstItsField) {
    AdpSetVerifyCp cp;
    cp.defaults.backgroundRate = 30;
    cp.defaults.spinDownTime = 300;
    cp.defaults.flags64 = 0x0C;
    // Bit 6 is set and bit 7 is clear, so SMARTERENABLED=1 agrees with the block while
    // SSDSMARTERENABLED=1 differs.
    cp.defaults.flags65 = 0x41;
    cp.pci.vendorId = 0x1000;
    cp.pci.subDeviceId = 0x0A30;
    cp.record.mode = 8;
    cp.record.sasDisabled = 1;
    struct Case {
        const char* key;
        const char* value;
        // The length up to which the block is valid. The extended keys need more than 64:
        // BREAKMIRRORRAIDSUPPORT is compared at 72 and unknown at 64.
        u8 limit;
        Check check;
        const char* text;
    } cases[] = {
        {"BACKGROUNDRATE", "30", 64, Check::SAME, "backGroundRate"},
        {"BACKGROUNDRATE", "286", 64, Check::DIFFERS, "backGroundRate"},
        {"BACKGROUNDRATE", "-1", 64, Check::DIFFERS, "backGroundRate"},
        {"SPINDOWNTIME", "300", 64, Check::SAME, "spinDownTime"},
        {"SMARTERENABLED", "1", 64, Check::SAME, "SMARTerEnabled"},
        {"SSDSMARTERENABLED", "1", 64, Check::DIFFERS, "SSDSMARTerEnabled"},
        {"BREAKMIRRORRAIDSUPPORT", "3", 72, Check::SAME, "breakMirrorRAIDSupport"},
        {"ENABLEDRIVEWCEFORREBUILD", "1", 72, Check::SAME, "enableDriveWCEforRebuild"},
        {"BREAKMIRRORRAIDSUPPORT", "3", 64, Check::UNKNOWN_KEY, nullptr},
        {"VENDORID", "1000", 64, Check::SAME, "VendorId"},
        {"VENDORID", "0x11000", 64, Check::SAME, "VendorId"},
        {"VENDORID", "1001", 64, Check::DIFFERS, "VendorId"},
        {"SUBDEVICEID", "a30", 64, Check::SAME, "subDeviceId"},
        {"DEVICEID", "0", 64, Check::SAME, "DeviceId"},
        {"DISABLESAS", "1", 64, Check::SAME, "disableSAS"},
        {"DISABLESAS", "257", 64, Check::DIFFERS, "disableSAS"},
        {"OEM", "8", 64, Check::SAME, "OEM"},
        {"OEM", "12", 64, Check::DIFFERS, "OEM"},
        {"SASADDRESS", "1", 64, Check::SAME, nullptr},
        {"SERIALNUMBER", "x", 64, Check::SAME, nullptr},
        {"NOSUCHKEY", "1", 64, Check::UNKNOWN_KEY, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Stays null for unknown keys and also for SASADDRESS and SERIALNUMBER, which are accepted
        // with any value in these rows. EXPECT_STREQ takes two null pointers as equal.
        const char* text = nullptr;
        EXPECT_EQ(cp.compareSetting(c.key, c.value, c.limit, &text), c.check);
        EXPECT_STREQ(text, c.text);
    }
}

// 10 is the answer for whatever is not recognised: numbers that are too large, unknown names,
// empty text and a leading blank. A number may have other text after it, so "3abc" gives 3, and
// the OEM prefix counts only in capitals.
TEST(OemIds, NumbersAndNames) {
    struct Case {
        const char* text;
        u32 id;
    } cases[] = {{"8", 8},    {"0", 0},    {"10", 10},  {"12", 10},   {"99999999999999", 10},
                 {"3abc", 3}, {"OEM3", 3}, {"OEM9", 9}, {"oem3", 10}, {"nosuchname", 10},
                 {"", 10},    {" 8", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OemManager::getOemId(c.text), c.id);
    }
}

// Positions count from 1, so "AB" gives 65 + 2 * 66 = 197. With signed bytes "\xff\xff" gives -1 +
// 2 * -1 = -3; read as unsigned it would be 765, and names with such bytes would get another hash.
TEST(OemIds, HashWeighsEachCharacterByItsPosition) {
    EXPECT_EQ(OemManager::hashName(""), 0);
    EXPECT_EQ(OemManager::hashName("AB"), 'A' + 2 * 'B');
    // Characters count as signed bytes.
    EXPECT_EQ(OemManager::hashName("\xff\xff"), -3);
}
