// The controller firmware image reader: where headers are found, which images are refused as unsound,
// the version rule, the PACKAGE text and the version check of an image against the controller.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/FileIO.h"
#include "fwdata/firmware/FirmwareImage.h"
#include "support/FlashImages.h"
#include "support/TestSupport.h"

namespace {

using testsupport::flashHeader;
using testsupport::putHeader;

char* headerText(FlashHeader* h, size_t at) {
    return reinterpret_cast<char*>(h) + at;
}

struct Walk {
    int result;
    std::vector<FlashHeader> headers;
};

Walk walk(const std::vector<uint8_t>& image, u8 fwType) {
    testsupport::ScopedTempDir dir;
    const std::string path = dir.file("image.rom");
    testsupport::writeBytes(path, image);
    Walk w;
    EXPECT_EQ(fwimage::getImageFileSize(path), long(image.size()));
    fwimage::ImageFile file(path);
    EXPECT_NE(file.handle(), nullptr);
    w.result = fwimage::readFlashHeaders(file.handle(), u32(image.size()), fwType, &w.headers);
    return w;
}

// An image of `bytes` bytes with one header (edited by the case) at `at`.
std::vector<uint8_t> imageWith(size_t bytes, size_t at, const std::function<void(FlashHeader*)>& edit) {
    std::vector<uint8_t> image(bytes, 0);
    FlashHeader h = flashHeader("APP ", u32(bytes), "1.0");
    edit(&h);
    putHeader(&image, at, h);
    image.resize(bytes);
    return image;
}

void keep(FlashHeader*) {}

TEST(FirmwareImage, HeadersAreFoundAtTheFirstPlaceOfTheFirstStepThatHasOne) {
    std::vector<uint8_t> both(65536, 0);
    putHeader(&both, 0x20, flashHeader("APP ", 65536, "at 0x20"));
    std::memcpy(both.data() + 0xFF80, kImageSignatures[1], 4); // a header there would be cut

    std::vector<uint8_t> twoComponents(0x50000, 0);
    putHeader(&twoComponents, 0, flashHeader("BIOS", 0x40000, "bios"));
    putHeader(&twoComponents, 0x40000 + 0x2020, flashHeader("APP ", 0x10000, "app"));

    std::vector<uint8_t> secondStep(0x20000, 0);
    putHeader(&secondStep, 0x10000 + 0x20, flashHeader("APP ", 0x20000, "second step"));
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        u8 fwType;
        std::vector<std::string> versions;
    } cases[] = {
        {"at 0x2020 only", imageWith(65536, 0x2020, keep), fwimage::kFwTypeApp, {"1.0"}},
        {"0x20 before 0xFF80", both, fwimage::kFwTypeApp, {"at 0x20"}},
        {"second component from the first one's size", twoComponents, fwimage::kFwTypeApp, {"bios", "app"}},
        {"the component's first step holds none", secondStep, fwimage::kFwTypeApp, {"second step"}},
        {"DRAQ image of any size", imageWith(100000, 0, keep), fwimage::kFwTypeDraq, {"1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walk w = walk(c.image, c.fwType);
        ASSERT_EQ(w.result, 0);
        std::vector<std::string> versions;
        for (const FlashHeader& h : w.headers) {
            versions.push_back(fwimage::versionTextOf(h));
        }
        EXPECT_EQ(versions, c.versions);
    }
}

TEST(FirmwareImage, UnsoundImagesAreRefusedWhole) {
    std::vector<uint8_t> cutAtEnd(0xFF80 + 100, 0);
    FlashHeader cut = flashHeader("DRAQ", u32(cutAtEnd.size()), "1.0");
    std::memcpy(cutAtEnd.data() + 0xFF80, &cut, 100);

    std::vector<uint8_t> secondBad(0x20000, 0);
    putHeader(&secondBad, 0, flashHeader("BIOS", 0x10000, "bios"));
    putHeader(&secondBad, 0x10000, flashHeader("APP ", 0, "zero"));
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        u8 fwType;
    } cases[] = {
        {"no signature anywhere", std::vector<uint8_t>(65536, 0), fwimage::kFwTypeApp},
        {"application image of 65537 bytes", imageWith(65537, 0, keep), fwimage::kFwTypeApp},
        {"header cut by the end of the file", cutAtEnd, fwimage::kFwTypeDraq},
        {"component size 0", imageWith(65536, 0, [](FlashHeader* h) { h->componentSize = 0; }),
         fwimage::kFwTypeApp},
        {"a later component of size 0", secondBad, fwimage::kFwTypeApp},
        {"component past the end", imageWith(65536, 0, [](FlashHeader* h) { h->componentSize = 65537; }),
         fwimage::kFwTypeApp},
        {"component smaller than its header", imageWith(65536, 0x20, [](FlashHeader* h) { h->componentSize = 1100; }),
         fwimage::kFwTypeApp},
        {"version offset past the header", imageWith(65536, 0, [](FlashHeader* h) { h->versionOffset = 1084; }),
         fwimage::kFwTypeApp},
        {"version text unterminated", imageWith(65536, 0, [](FlashHeader* h) {
             h->versionOffset = 1080;
             std::memset(headerText(h, 1080), 'x', 4);
         }),
         fwimage::kFwTypeApp},
        {"used property list past the header", imageWith(65536, 0, [](FlashHeader* h) {
             *h = flashHeader("APP ", 65536, "1.0", "25.6");
             const u32 length = 1084;
             std::memcpy(headerText(h, testsupport::kImagePropertiesAt), &length, 4);
         }),
         fwimage::kFwTypeApp},
        {"property list offset past the header", imageWith(65536, 0, [](FlashHeader* h) { h->propertyOffset = 1082; }),
         fwimage::kFwTypeApp},
        {"property text unterminated", imageWith(65536, 0, [](FlashHeader* h) {
             h->propertyOffset = 1070;
             const u32 length = 10;
             std::memcpy(headerText(h, 1070), &length, 4);
             std::memset(headerText(h, 1074), 'p', 10);
         }),
         fwimage::kFwTypeApp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walk w = walk(c.image, c.fwType);
        EXPECT_EQ(w.result, 1);
        EXPECT_TRUE(w.headers.empty());
    }
}

TEST(FirmwareImage, PropertyListsAtOrPastTheSizeAreNotRead) {
    // Garbage the walk must not judge: the list's offset is not below the component size.
    Walk w = walk(imageWith(65536, 0, [](FlashHeader* h) { h->propertyOffset = 65536; }), fwimage::kFwTypeApp);
    ASSERT_EQ(w.result, 0);
    std::string package;
    EXPECT_FALSE(fwimage::packageOf(w.headers.front(), &package));
}

TEST(FirmwareImage, VersionsCompareByTheirNumbers) {
    struct Case {
        const char* newer;
        const char* current;
        int sign;
    } cases[] = {
        {"1.10", "1.9", 1},     {"3.0", "3-0", 0},         {"1.2.1", "1.2", 1},
        {"A.1", "B.1", 0},      {"2.0.1", "2.0.01", 0},    {"1.2", "1.2.0", -1},
        {"1..2", "1.2", -1},    {"40000", "1", -1},        {"3.220.75-2345", "3.220.75", 1},
        {"65537", "1", 0},      {"5.140.00-3300", "5.140.00-3215", 1}, {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newer) + " against " + c.current);
        const int got = fwimage::compareVersionText(c.newer, c.current);
        EXPECT_EQ(got > 0 ? 1 : got < 0 ? -1 : 0, c.sign);
    }
}

TEST(FirmwareImage, PackageTextIsTheValueOfTheExactName) {
    struct Case {
        std::vector<std::string> texts;
        bool found;
        const char* value;
    } cases[] = {
        {{"BUILD=1", "PACKAGE=25.6.0-0020"}, true, "25.6.0-0020"},
        {{"PACKAGEX=1", "PACKAGE"}, false, ""},
        {{"BUILD=1", "", "PACKAGE=after the end"}, false, ""},
        {{"PACKAGE="}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        FlashHeader h = flashHeader("APP ", 65536, "1.0");
        h.propertyOffset = testsupport::kImagePropertiesAt;
        std::string area;
        for (const std::string& t : c.texts) {
            area += t + '\0';
        }
        const u32 length = u32(area.size());
        std::memcpy(headerText(&h, h.propertyOffset), &length, 4);
        std::memcpy(headerText(&h, h.propertyOffset + 4), area.data(), area.size());
        std::string value = "untouched";
        EXPECT_EQ(fwimage::packageOf(h, &value), c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(FirmwareImage, ControllerApplicationEntryIsAmongTheFirstEight) {
    CtrlInfoBlock info;
    std::memset(&info, 0, sizeof info);
    // A ninth entry would be the pending count and table; a count of 9 must not reach them.
    std::memcpy(&info.pendingImageCount, "APP", 3);
    info.imageComponentCount = 9;
    EXPECT_EQ(fwimage::appComponentOf(info), nullptr);
    std::memcpy(info.imageComponents[7].name, "APPX", 4);
    info.imageComponentCount = 0xFFFFFFFFu;
    EXPECT_EQ(fwimage::appComponentOf(info), &info.imageComponents[7]);
    info.imageComponentCount = 7;
    EXPECT_EQ(fwimage::appComponentOf(info), nullptr);
}

TEST(FirmwareImage, VersionCheckTakesTheFirstApplicationOrDraqHeader) {
    CtrlInfoBlock withPackage;
    std::memset(&withPackage, 0, sizeof withPackage);
    withPackage.imageComponentCount = 2;
    std::memcpy(withPackage.imageComponents[0].name, "BIOS", 4);
    std::memcpy(withPackage.imageComponents[1].name, "APP", 3);
    std::strcpy(withPackage.imageComponents[1].version, "5.140.00-3215");
    std::strcpy(withPackage.packageBuild, "25.5.0-0012");
    CtrlInfoBlock noPackage = withPackage;
    noPackage.packageBuild[0] = 0;
    CtrlInfoBlock noApp = noPackage;
    noApp.imageComponentCount = 1;

    using Kind = fwimage::VersionCheck::Kind;
    struct Case {
        const char* what;
        std::vector<FlashHeader> headers;
        const CtrlInfoBlock* info;
        Kind kind;
        const char* current;
        const char* newer;
        bool notNewer;
    } cases[] = {
        {"package first", {flashHeader("APP ", 65536, "5.140.00-3300", "25.5.0-0012")}, &withPackage,
         Kind::kPackage, "25.5.0-0012", "25.5.0-0012", true},
        {"BIOS skipped", {flashHeader("BIOS", 65536, "9.9"), flashHeader("APP ", 65536, "5.140.00-3300", "25.6.0")},
         &withPackage, Kind::kPackage, "25.5.0-0012", "25.6.0", false},
        {"no package on the controller", {flashHeader("APP ", 65536, "5.140.00-3215", "25.6.0")}, &noPackage,
         Kind::kFirmware, "5.140.00-3215", "5.140.00-3215", true},
        {"no package in the image", {flashHeader("APP ", 65536, "5.140.00-3300")}, &withPackage, Kind::kFirmware,
         "5.140.00-3215", "5.140.00-3300", false},
        {"no application entry", {flashHeader("APP ", 65536, "1.0")}, &noApp, Kind::kNone, "", "", false},
        {"neither tag", {flashHeader("BIOS", 65536, "1.0"), flashHeader("CTLR", 65536, "1.0")}, &withPackage,
         Kind::kNone, "", "", false},
        {"tag not terminated", {[] {
             FlashHeader h = flashHeader("APP ", 65536, "1.0");
             h.tagEnd = 'X';
             return h;
         }()},
         &withPackage, Kind::kNone, "", "", false},
        {"DRAQ before APP", {flashHeader("DRAQ", 65536, "2.01.0"), flashHeader("APP ", 65536, "1.0")}, &withPackage,
         Kind::kDraq, "", "2.01.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fwimage::VersionCheck check = fwimage::planVersionCheck(c.headers, *c.info);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.current, c.current);
        EXPECT_EQ(check.newer, c.newer);
        EXPECT_EQ(check.notNewer(), c.notNewer);
    }
}

TEST(FirmwareImage, DraqImagesCompareTheirFirstSixCharacters) {
    struct Case {
        const char* module;
        const char* image;
        bool notNewer;
    } cases[] = {
        {"2.01.0", "2.01.0", false}, {"2.01.0", "2.01.1", false}, {"2.01.9", "2.00.9", true},
        {"2.01.01", "2.01.00", false},
        {"2.01", "2.01.0", false},   {"2.01.0", "2.01", true},    {"\xC1", "A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " against " + c.module);
        fwimage::VersionCheck check;
        check.kind = fwimage::VersionCheck::kDraq;
        check.current = c.module;
        check.newer = c.image;
        EXPECT_EQ(check.notNewer(), c.notNewer);
    }
}

TEST(FirmwareImage, FilesThatAreNoRegularFileHaveNoSize) {
    testsupport::ScopedTempDir dir;
    EXPECT_EQ(fwimage::getImageFileSize(dir.file("missing.rom")), -1);
    EXPECT_EQ(fwimage::getImageFileSize(dir.path()), -1);
    EXPECT_TRUE(fwimage::sizeFitsType(0, fwimage::kFwTypeApp));
    EXPECT_FALSE(fwimage::sizeFitsType(-1, fwimage::kFwTypeDraq));
    EXPECT_FALSE(fwimage::sizeFitsType(65537, fwimage::kFwTypeApp));
    EXPECT_TRUE(fwimage::sizeFitsType(65537, fwimage::kFwTypeDraq));
    EXPECT_FALSE(fwimage::sizeFitsType(65537, 2));
    // No image is longer than the 32 bits the download counts in, whatever its type.
    EXPECT_TRUE(fwimage::sizeFitsType(i64(UINT32_MAX), fwimage::kFwTypeDraq));
    EXPECT_FALSE(fwimage::sizeFitsType(i64(1) << 32, fwimage::kFwTypeDraq));
    EXPECT_FALSE(fwimage::sizeFitsType(i64(1) << 32, fwimage::kFwTypeApp));
}

} // namespace
