// Both controller flash commands run as the program against the simulator: what they print, their exit
// codes and the flash frames they send (none for a refused image), the pending images a good flash
// leaves, and the firmware failures of each flash step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FlashImages.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

using testsupport::flashHeader;
using testsupport::oneComponentImage;
using testsupport::Json;
using testsupport::SimMachine;

// Both flashFrames() and flashSequence() go by this list, so a flash opcode left out of it would
// slip past the checks that a refused image sends nothing.
const u32 kFlashOpcodes[] = {kOpFlashOpen, kOpFlashWrite, kOpFlashImage, kOpFlashClose};

// Printed once the image file has passed the first checks, so a refusal with this banner comes
// from the header, check word or version, and one without it from the file or the arguments.
const char kBanner[] = "Adapter 0: VOR SAS3 RAID 8P\nVendor ID: 0x1000, Device ID: 0x005D\n\n";
// What the version check prints for newerImage() on the unpatched default machine.
const char kNewerPackage[] = "Package version on the controller: 25.5.0-0012 \n"
                             "Package version of the image file: 25.6.0-0001 \n";
// The legacy command prints two progress texts a chunk, each returning to the start of the line,
// and goes up by 5 a chunk: 131072 bytes in chunks of 32768 are four chunks, so the count stops at
// 20.
const char kLegacyProgress4[] = "\r5%   Completed\r5 %  Download Completed\r10%   Completed\r10 %  Download Completed"
                                "\r15%   Completed\r15 %  Download Completed\r20%   Completed\r20 %  Download Completed";
// Follows the last chunk and precedes the flash step, so it also appears when the firmware then
// refuses the image.
const char kDownloaded[] = "\rDownload Completed.     \nFlashing image to adapter...\n";

// The two streams stay apart because the JSON form of the object command writes its progress to
// standard error.
struct ProgramRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The default machine, one test directory and the program run in it; standard error goes to a file.
class FlashMachine : public SimMachine {
public:
    // Cases make their own machine, so the patches, images and trace of one do not reach the next.
    FlashMachine() : SimMachine(Blank{}) { useFixture("default-machine.json"); }

    // The shell takes the program's path as $0 and the words as "$@", so a word is passed on
    // whole, without splitting. The exec replaces the shell with the program, which makes the exit
    // code the program's own. Relative names, such as stderr.txt and the image files, resolve in
    // the test directory, and a second run overwrites stderr.txt.
    ProgramRun run(const std::vector<std::string>& words) {
        std::vector<std::string> args{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>stderr.txt",
                                      testsupport::buildDir() + "/arcocli"};
        args.insert(args.end(), words.begin(), words.end());
        testsupport::ChildResult child = testsupport::runProgram(args, dir.path(), {});
        EXPECT_FALSE(child.timedOut);
        return {child.exitCode, child.out, readFile(dir.file("stderr.txt"))};
    }
    // The program runs in this directory, so the tests pass the bare name on its command line.
    void image(const std::string& name, const std::vector<uint8_t>& bytes) {
        testsupport::writeBytes(dir.file(name), bytes);
    }
    // Counts over the whole trace, so a test that runs the program twice must call clearTrace() in
    // between to count the second run alone.
    int flashFrames() const {
        int n = 0;
        for (u32 opcode : kFlashOpcodes) {
            n += count(opcode);
        }
        return n;
    }
    // The opcodes of the flash frames in the order sent.
    std::vector<std::string> flashSequence() const {
        std::vector<std::string> out;
        for (const std::string& line : traceLines()) {
            for (u32 opcode : kFlashOpcodes) {
                char key[32];
                // The spaces on both sides make the search match the whole opcode field instead of
                // a part of a longer one.
                std::snprintf(key, sizeof key, " op=0x%08X ", opcode);
                if (line.find(key) != std::string::npos) {
                    // Skips the four characters " op=" and then drops the trailing space, which
                    // leaves the bare number, such as 0x010F0400.
                    out.push_back(key + 4);
                    out.back().pop_back();
                }
            }
        }
        return out;
    }
    // Merges the patch into the first controller.
    void patchController(const Json& patch) {
        // A merge patch goes member by member: {"info": {"packageBuild": ...}} changes that one
        // member and keeps the rest of info, while an array in the patch replaces the old one
        // whole. It must come before the run that is to see it.
        Json doc = Json::parse(state());
        doc["controllers"][0].merge_patch(patch);
        writeState(doc);
    }
    // Parses the state again at each call, so it shows what the last run left behind.
    const Json controller() const { return Json::parse(state())["controllers"][0]; }
    Json pendingImages() const {
        // A missing info or pendingImages reads as an empty array, so "nothing pending" compares
        // equal to Json::array() either way.
        const Json info = controller().value("info", Json::object());
        return info.value("pendingImages", Json::array());
    }
};

// Mailbox word 0 as the trace shows the mailbox (little-endian, 12 bytes).
std::string mailboxOf(u32 word) {
    char text[32];
    // 131072 is 0x00020000 and gives 00000200, 32768 is 0x00008000 and gives 00800000; sixteen
    // zeros for the other two words follow. The shifts bind tighter than the masks, so each byte
    // is shifted down first and then cut.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X0000000000000000", word & 0xFF, word >> 8 & 0xFF,
                  word >> 16 & 0xFF, word >> 24);
    return text;
}

// The last text of a legacy run, in hexadecimal with at least two digits: 0 gives 0x00 and 17
// gives 0x11.
std::string exitLine(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "\nExit Code: 0x%.2x\n", code);
    return text;
}

// An application image of two steps that names a newer package than the default machine's.
std::vector<uint8_t> newerImage() {
    // The size is a multiple of 65536, as an application image needs: the tests below see 65537
    // and 100000 bytes refused.
    return oneComponentImage("APP ", 131072, "5.140.00-3300", "25.6.0-0001");
}

// The whole output is compared, so these cases also fix how far the command gets before it stops.
// File and argument errors end it before the banner; header, check word and version errors come
// after it. -NoVerChk does not excuse a missing header, and -NoSigChk still leaves the versions
// compared. With the package build cleared and an image that names no package, the firmware
// versions are compared instead.
TEST(FirmwareFlash, LegacyRefusalsSendNoFlashFrame) {
    // The size passes the file check, so it is the header that gets this image refused.
    std::vector<uint8_t> unsigned64k(65536, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> image; // written as fw.rom
        Json patch;
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    } cases[] = {
        {"odd size", std::vector<uint8_t>(65537, 1), {}, {"-AdpFwFlash", "-f", "fw.rom", "-a0"},
         "ERROR: Failed to Validate The Image File fw.rom. Stop!!!\n", 0x11},
        {"missing file", {}, {}, {"-AdpFwFlash", "-f", "none.rom", "-a0"},
         "ERROR: Failed to open file none.rom.\nERROR: Failed to Validate The Image File none.rom. Stop!!!\n", 0x11},
        {"firmware type 2", newerImage(), {}, {"-AdpFwFlash", "-f", "fw.rom", "-FwType", "2", "-a0"},
         "Invalid FW Type\n", 0x01},
        // Cut to eight bits, 257 would flash as type 1.
        {"firmware type 257", newerImage(), {}, {"-AdpFwFlash", "-f", "fw.rom", "-FwType", "257", "-a0"},
         "Failed to parse command. Use -h option for usage.\n", 0x01},
        {"no header", unsigned64k, {}, {"-AdpFwFlash", "-f", "fw.rom", "-NoVerChk", "-a0"},
         std::string(kBanner) + "ERROR: The image file is invalid and could not be flashed to the controller!!!\n",
         0x11},
        {"other check word", newerImage(), {{"info", {{"imageCheckWord", "VOR1"}}}},
         {"-AdpFwFlash", "-f", "fw.rom", "-a0"},
         std::string(kBanner) + "ERROR: The image file is invalid and could not be flashed to the controller!!!\n",
         0x11},
        {"same package", oneComponentImage("APP ", 65536, "5.140.00-3300", "25.5.0-0012"), {},
         {"-AdpFwFlash", "-f", "fw.rom", "-NoSigChk", "-a0"},
         std::string(kBanner) + "Package version on the controller: 25.5.0-0012 \n"
                                "Package version of the image file: 25.5.0-0012 \n"
                                "ERROR: The image file has older version than or same as that on the \n"
                                "       controller. The controller is not flashed.\n\n",
         0x01},
        {"older firmware, no package on the controller", oneComponentImage("APP ", 65536, "5.140.00-40000"),
         {{"info", {{"packageBuild", ""}}}}, {"-AdpFwFlash", "-f", "fw.rom", "-a0"},
         std::string(kBanner) + "FW version on the controller: 5.140.00-3215 \n"
                                "FW version of the image file: 5.140.00-40000 \n"
                                "ERROR: The image file has older version than or same as that on the \n"
                                "       controller. The controller is not flashed.\n\n",
         0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashMachine sim;
        // The missing-file case has no bytes, and its command names a file that is not written.
        if (!c.image.empty()) {
            sim.image("fw.rom", c.image);
        }
        // A member given as {} is a null Json. Merging null would replace the whole controller
        // with null, so such cases must skip the patch.
        if (!c.patch.is_null()) {
            sim.patchController(c.patch);
        }
        ProgramRun r = sim.run(c.args);
        EXPECT_EQ(r.out, c.out + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Even the close that starts a good flash must not be sent, so the refusal has to come
        // before the first flash command.
        EXPECT_EQ(sim.flashFrames(), 0);
        EXPECT_EQ(sim.pendingImages(), Json::array());
    }
}

// Follows one image through its life: flashed, listed as pending by both syntaxes, then refused
// once the controller reports the same package.
TEST(FirmwareFlash, LegacyFlashesANewerImageInChunksAndLeavesItPending) {
    FlashMachine sim;
    sim.image("fw.rom", newerImage());
    ProgramRun r = sim.run({"-AdpFwFlash", "-f", "fw.rom", "-a0"});
    EXPECT_EQ(r.out, std::string(kBanner) + kNewerPackage + kLegacyProgress4 + kDownloaded +
                         "Adapter 0: Flash Completed.\nPlease reboot the system for the changes to take effect\n" +
                         exitLine(0));
    EXPECT_EQ(r.exitCode, 0);
    // The order is close, open, four writes and flash. The close comes before the open, and no
    // second close follows a flash that succeeds.
    EXPECT_EQ(sim.flashSequence(), (std::vector<std::string>{"0x010F0400", "0x010F0100", "0x010F0200", "0x010F0200",
                                                             "0x010F0200", "0x010F0200", "0x010F0300"}));
    // The open carries the size of the image in its first mailbox word, and each write carries the
    // byte offset of its chunk.
    EXPECT_EQ(sim.fields(kOpFlashOpen, "mbox"), std::vector<std::string>{mailboxOf(131072)});
    EXPECT_EQ(sim.fields(kOpFlashWrite, "mbox"),
              (std::vector<std::string>{mailboxOf(0), mailboxOf(32768), mailboxOf(65536), mailboxOf(98304)}));
    EXPECT_EQ(sim.lengths(kOpFlashWrite), (std::vector<unsigned>{32768, 32768, 32768, 32768}));
    // The package is pending as an entry of its own beside the component, and the component's name
    // has lost its padding space.
    EXPECT_EQ(sim.pendingImages(), Json::parse(R"([{"name": "APP", "version": "5.140.00-3300"},
                                                   {"name": "PACKAGE", "version": "25.6.0-0001"}])"));
    // The simulator holds this member no longer although no close followed the flash, so the flash
    // command itself ended the download.
    EXPECT_EQ(sim.controller().count("flashDownload"), 0u) << "the download ended";

    // Both reports join the names of the pending images in the order in which the state lists
    // them.
    ProgramRun allInfo = sim.run({"-AdpAllInfo", "-a0"});
    EXPECT_NE(allInfo.out.find("Pending Images in Flash\n                ================\nAPP, PACKAGE\n"), std::string::npos)
        << allInfo.out;
    ProgramRun showAll = sim.run({"/c0", "show", "all", "J"});
    EXPECT_NE(showAll.out.find("\"Image name\" : \"APP, PACKAGE\""), std::string::npos) << showAll.out;

    // A restart would run the pending versions; the same image is then no newer.
    sim.patchController({{"info", {{"packageBuild", "25.6.0-0001"}}}});
    // The first run left seven flash frames in the trace, which would fail the count of zero
    // below.
    sim.clearTrace();
    ProgramRun again = sim.run({"-AdpFwFlash", "-f", "fw.rom", "-a0"});
    EXPECT_NE(again.out.find("ERROR: The image file has older version than or same as that on the \n"),
              std::string::npos);
    EXPECT_EQ(again.exitCode, 0x01);
    EXPECT_EQ(sim.flashFrames(), 0);
}

// A DRAQ image is compared with the module version in the battery's design data, and an equal
// version is accepted, unlike an equal package of an application image: on 2.01.0, 2.01.0 is
// flashed and 2.00.9 refused. When the design data cannot be read there is nothing to compare, and
// the command stops.
TEST(FirmwareFlash, LegacyDraqImagesCompareWithTheBatteryModule) {
    const std::string older = "ERROR: The image file has older version than or same as that on the \n"
                              "       controller. The controller is not flashed.\n\n";
    struct Case {
        const char* what;
        const char* image;
        Json faults;
        std::string out; // after the banner
        int exitCode;
    } cases[] = {
        {"same version", "2.01.0", Json::array(),
         "FW version on the controller: 2.01.0 \nFW version of the image file: 2.01.0 \n", 0},
        {"older version", "2.00.9", Json::array(),
         "FW version on the controller: 2.01.0 \nFW version of the image file: 2.00.9 \n" + older, 0x01},
        {"battery design not read", "2.01.0", {{{"opcode", "0x05030000"}, {"repeat", -1}, {"status", 0x22}}},
         "Adapter 0: Get BBU Design Info Failed.\n", 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashMachine sim;
        sim.image("fw.rom", oneComponentImage("DRAQ", 40000, c.image));
        sim.patchController({{"battery", {{"design", {{"moduleVersion", "2.01.0"}}}}}});
        // Faults belong to the machine's state, not to the controller, so they do not go through
        // patchController().
        sim.mergePatch({{"faults", c.faults}});
        ProgramRun r = sim.run({"-AdpFwFlash", "-f", "fw.rom", "-FwType", "1", "-a0"});
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Compares the start of the output alone, since a good flash goes on with progress texts.
        // A shorter output still fails, because substr() then returns all of it.
        EXPECT_EQ(r.out.substr(0, std::string(kBanner).size() + c.out.size()), kBanner + c.out);
        EXPECT_EQ(sim.count(kOpFlashImage), c.exitCode == 0 ? 1 : 0);
        if (c.exitCode == 0) {
            // 40000 bytes are one full chunk of 32768 and a last one of 7232, sent at its true
            // length without padding. This image need not be a multiple of 65536.
            EXPECT_EQ(sim.lengths(kOpFlashWrite), (std::vector<unsigned>{32768, 7232}));
            EXPECT_EQ(sim.pendingImages(), Json::parse(R"([{"name": "DRAQ", "version": "2.01.0"}])"));
        }
    }
}

// The two options switch off the program's own checks, so the image is downloaded in full and the
// firmware is the one to refuse it, at the flash step. The exit code is then the firmware's
// status.
TEST(FirmwareFlash, UncheckedImageTheFirmwareRefusesIsClosedAndKeepsTheVersions) {
    FlashMachine sim;
    sim.image("fw.rom", newerImage());
    sim.patchController({{"info", {{"imageCheckWord", "VOR1"}}}});
    ProgramRun r = sim.run({"-AdpFwFlash", "-f", "fw.rom", "-NoSigChk", "-NoVerChk", "-a0"});
    EXPECT_EQ(r.out.substr(0, std::string(kBanner).size()), kBanner);
    // The failure text must follow the download text directly, which shows that all chunks went
    // through before the refusal.
    EXPECT_NE(r.out.find(std::string(kDownloaded) + "Firmware Failed to FLASH flash. Stop!!!\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.exitCode, kFwStatusImageInvalid);
    const std::vector<std::string> sent = sim.flashSequence();
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "0x010F0400");
    // One close comes before the open and one cleans up after the refused flash.
    EXPECT_EQ(sim.count(kOpFlashClose), 2);
    EXPECT_EQ(sim.pendingImages(), Json::array());
    EXPECT_EQ(sim.controller().count("flashDownload"), 0u);
}

// Runs the same download with text and with JSON output: the frames and pending images must agree,
// and the stream that takes the progress differs.
TEST(FirmwareFlash, ObjectDownloadOfADraqImageShowsItsProgress) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool json;
    } cases[] = {
        {"text", {"/c0", "download", "file=d.bin", "fwtype=1", "nosigchk", "noverchk"}, false},
        {"JSON", {"/c0", "download", "file=d.bin", "fwtype=1", "nosigchk", "noverchk", "J"}, true},
    };
    // The object syntax prints one progress text a chunk where the legacy one prints two. 100000
    // bytes make four chunks, so it too stops at 20.
    const std::string progress = "\r5 %  Download Completed\r10 %  Download Completed\r15 %  Download Completed"
                                 "\r20 %  Download Completed" +
                                 std::string(kDownloaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashMachine sim;
        sim.image("d.bin", oneComponentImage("DRAQ", 100000, "2.01.0"));
        ProgramRun r = sim.run(c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(sim.fields(kOpFlashWrite, "mbox"),
                  (std::vector<std::string>{mailboxOf(0), mailboxOf(32768), mailboxOf(65536), mailboxOf(98304)}));
        // Three full chunks hold 98304 bytes, which leaves 1696 for the last.
        EXPECT_EQ(sim.lengths(kOpFlashWrite), (std::vector<unsigned>{32768, 32768, 32768, 1696}));
        EXPECT_EQ(sim.pendingImages(), Json::parse(R"([{"name": "DRAQ", "version": "2.01.0"}])"));
        if (c.json) {
            // Progress on standard output would break the JSON document, which the parse below
            // takes from the whole of that stream.
            EXPECT_EQ(r.err, progress);
            Json doc = Json::parse(r.out);
            const Json& status = doc["Controllers"][0]["Command Status"];
            EXPECT_EQ(status["Status"], "Success");
            EXPECT_EQ(status["Description"], "F/W Flash Completed. The new image will take effect after reboot");
            EXPECT_EQ(doc["Controllers"][0].count("Response Data"), 0u) << "no versions without a version check";
        } else {
            EXPECT_EQ(r.out.substr(0, progress.size()), progress);
            EXPECT_NE(r.out.find("Description = F/W Flash Completed. The new image will take effect after reboot\n"),
                      std::string::npos)
                << r.out;
        }
    }
}

// With the version check on, the JSON result carries the two package versions it compared; the
// download above, run with noverchk, has no such section.
TEST(FirmwareFlash, ObjectDownloadReportsTheVersionsItCompared) {
    FlashMachine sim;
    sim.image("fw.rom", newerImage());
    ProgramRun r = sim.run({"/c0", "download", "file=fw.rom", "J"});
    EXPECT_EQ(r.exitCode, 0);
    Json doc = Json::parse(r.out);
    const Json& data = doc["Controllers"][0]["Response Data"];
    EXPECT_EQ(data["Current package version"], "25.5.0-0012");
    EXPECT_EQ(data["New package version"], "25.6.0-0001");
    EXPECT_EQ(sim.count(kOpFlashImage), 1);
}

// The counterpart of the legacy refusals, with the reason read from the JSON description. Type 257
// gets as far as the type check here, while the legacy syntax already fails to parse it. The
// 100000 bytes refused for an application image are accepted for a DRAQ one in the test above. In
// the last case the fault hits the second read of the controller information, so the first one
// still succeeds.
TEST(FirmwareFlash, ObjectRefusalsSendNoFlashFrame) {
    std::vector<uint8_t> zeroSize = oneComponentImage("DRAQ", 100000, "1.0");
    // The header lies at the start of the image, so a valid image is built first and one field of
    // it is then spoiled in place.
    reinterpret_cast<FlashHeader*>(zeroSize.data())->componentSize = 0;
    std::vector<uint8_t> farVersion = oneComponentImage("DRAQ", 100000, "1.0");
    // This case is run with noverchk, which shows that the offset is checked even when the
    // versions are not compared.
    reinterpret_cast<FlashHeader*>(farVersion.data())->versionOffset = 1085;
    // The cases keep pointers into this string through c_str(), so it must outlive them and stay
    // unchanged.
    const std::string older = "The image file has older version than or same as that on the controller. "
                              "The controller is not flashed";
    struct Case {
        const char* what;
        std::vector<uint8_t> image; // written as d.bin
        Json patch; // faults, or the controller's members
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {"size 0", zeroSize, {}, {"file=d.bin", "fwtype=1"}, "The image file is invalid!!!"},
        {"version past the header", farVersion, {}, {"file=d.bin", "fwtype=1", "noverchk"},
         "The image file is invalid!!!"},
        {"application image of 100000 bytes", oneComponentImage("APP ", 100000, "1.0"), {}, {"file=d.bin"},
         "Failed to validate Image file d.bin"},
        {"missing file of type 1", {}, {}, {"file=none.bin", "fwtype=1"}, "Image file none.bin open failed"},
        {"firmware type 2", newerImage(), {}, {"file=d.bin", "fwtype=2"}, "Invalid FW Type"},
        {"firmware type 257", newerImage(), {}, {"file=d.bin", "fwtype=257"}, "Invalid FW Type"},
        {"other check word", newerImage(), {{"info", {{"imageCheckWord", 7}}}},
         {"file=d.bin"}, "checkword not matched. Image file is invalid!!!"},
        {"same package", oneComponentImage("APP ", 65536, "9.9", "25.5.0-0012"), {}, {"file=d.bin", "nosigchk"},
         older.c_str()},
        {"older module version", oneComponentImage("DRAQ", 2000, "0.01"),
         {{"battery", {{"design", {{"moduleVersion", "1.00"}}}}}}, {"file=d.bin", "fwtype=1"},
         older.c_str()},
        {"battery design not read", oneComponentImage("DRAQ", 2000, "9.99"),
         {{"faults", {{{"opcode", "0x05030000"}, {"repeat", -1}, {"status", 0x22}}}}}, {"file=d.bin", "fwtype=1"},
         "Get BBU Design Info Failed"},
        {"controller information not read", newerImage(),
         {{"faults", {{{"opcode", "0x01010000"}, {"nth", 2}, {"status", 4}}}}}, {"file=d.bin"},
         "Failed to get controller information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashMachine sim;
        if (!c.image.empty()) {
            sim.image("d.bin", c.image);
        }
        // As in the legacy test, a null patch must not be merged.
        if (!c.patch.is_null()) {
            // Faults belong to the machine, the rest to the controller.
            c.patch.contains("faults") ? sim.mergePatch(c.patch) : sim.patchController(c.patch);
        }
        std::vector<std::string> args{"/c0", "download"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("J");
        ProgramRun r = sim.run(args);
        Json doc = Json::parse(r.out);
        const Json& status = doc["Controllers"][0]["Command Status"];
        EXPECT_EQ(status["Status"], "Failure");
        EXPECT_EQ(status["Description"], c.description);
        EXPECT_EQ(sim.flashFrames(), 0);
        // Progress would go to standard error in JSON mode, so an empty stream shows that no
        // download began.
        EXPECT_EQ(r.err, "");
    }
}

// Each fault meets both commands, on a machine of its own for each. Expected closes follow from
// the step that fails: a refused open leaves nothing to close, so only the leading close is sent,
// while a refused chunk or flash adds a second one. Faults with "nth" 2 on the close opcode
// therefore hit the cleanup and spare the leading close.
TEST(FirmwareFlash, FirmwareFailuresOfEachFlashStep) {
    struct Case {
        const char* what;
        Json faults;
        // Null where the flash succeeds in spite of the fault; the final check on the last frame
        // also relies on this.
        const char* legacy;      // the legacy failure text after the banner and versions
        int legacyExit;
        // Null stands for the text "None" in the JSON result.
        const char* description; // the object's
        int closes;              // closes sent by the object's run
    } cases[] = {
        {"open without memory", {{{"opcode", "0x010F0100"}, {"status", 14}}},
         "Firmware Failed to Allocate Memory for Flash. Stop!!!\n", 14,
         "Firmware Failed to Allocate Memory for Flash. Stop!!!", 1},
        {"open while open", {{{"opcode", "0x010F0100"}, {"status", 15}}},
         "Flash download is already in progress. Stop!!!\n", 15, "Flash download is already in progress. Stop!!!", 1},
        {"open refused", {{{"opcode", "0x010F0100"}, {"status", 4}}}, "Failed to open flash. Stop!!!\n", 4,
         "Failed to open flash. Stop!!!", 1},
        {"second chunk refused", {{{"opcode", "0x010F0200"}, {"nth", 2}, {"status", 0x13}}},
         "ERROR: Failed to Download Flash. Stop!!!\n", 0x13, "Failed to Download Flash. Stop!!!", 2},
        {"chunk refused and its close too",
         {{{"opcode", "0x010F0200"}, {"status", 0x13}}, {{"opcode", "0x010F0400"}, {"nth", 2}, {"status", 4}}},
         "ERROR: Failed to Download Flash. Stop!!!\n", 0x13, "Failed to Download Flash. Stop!!!", 2},
        {"flash refused", {{{"opcode", "0x010F0300"}, {"status", 0x10}}}, "Firmware Failed to FLASH flash. Stop!!!\n",
         0x10, nullptr, 2},
        {"flash refused and its close too",
         {{{"opcode", "0x010F0300"}, {"status", 0x10}}, {{"opcode", "0x010F0400"}, {"nth", 2}, {"status", 4}}},
         "Firmware Failed to FLASH flash. Stop!!!\n", 0x10, "CTRL_FLASH_FW_CLOSE failed", 2},
        {"first close refused", {{{"opcode", "0x010F0400"}, {"status", 4}}}, nullptr, 0,
         "F/W Flash Completed. The new image will take effect after reboot", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends this machine before the object's run starts, so the closes
            // counted below are those of the object's run alone.
            FlashMachine sim;
            sim.image("fw.rom", newerImage());
            sim.mergePatch({{"faults", c.faults}});
            ProgramRun r = sim.run({"-AdpFwFlash", "-f", "fw.rom", "-a0"});
            // The code is the status of the step that failed first: with a chunk refused by 0x13
            // and its close by 4, it stays 0x13.
            EXPECT_EQ(r.exitCode, c.legacyExit);
            if (c.legacy) {
                EXPECT_NE(r.out.find(c.legacy), std::string::npos) << r.out;
                // "Download Completed" may still appear before a refused flash; this looks for the
                // success text alone.
                EXPECT_EQ(r.out.find("Flash Completed"), std::string::npos);
            }
        }
        FlashMachine sim;
        sim.image("fw.rom", newerImage());
        sim.mergePatch({{"faults", c.faults}});
        ProgramRun r = sim.run({"/c0", "download", "file=fw.rom", "J"});
        Json doc = Json::parse(r.out);
        EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], c.description ? c.description : "None");
        // A refused leading close is not fatal and is not repeated, so that case counts one close
        // as well.
        EXPECT_EQ(sim.count(kOpFlashClose), c.closes);
        // Two closes mean that the cleanup came last. With one, a failed open was the last frame
        // sent, or, where no failure is expected, the flash was.
        EXPECT_EQ(sim.flashSequence().back(), c.closes == 2 ? "0x010F0400" : c.legacy ? "0x010F0100" : "0x010F0300");
    }
}

} // namespace
