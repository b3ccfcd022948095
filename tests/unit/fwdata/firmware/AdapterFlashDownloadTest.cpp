// The flash download's data operations against the simulator: their frames, the firmware's refusals of a
// download out of order, the image check of the received bytes and the pending images a good one leaves.
#include <algorithm>
#include <string>
#include <vector>

#include "fwdata/controller/AdapterDataZed.h"
#include "support/FlashImages.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::flashHeader;
using testsupport::Json;
using testsupport::oneComponentImage;
using testsupport::putHeader;
using testsupport::SimMachine;

namespace {

// A fresh simulated machine with the data object that talks to it. Members are built in the order
// they are declared, so sim has to stay above data, which takes its controller.
struct FlashData {
    SimMachine sim{SimMachine::DefaultMachine{}, ""};
    AdapterDataZed data{sim.controller()};

    // The whole image in chunks; the first failing status, else 0.
    int download(const std::vector<uint8_t>& image) {
        for (u32 at = 0; at < image.size(); at += kLenFlashChunk) {
            // The last chunk is whatever remains: 65536 bytes go out as two chunks of 32768, and
            // 40000 would go out as 32768 and 7232.
            const u32 length = u32(std::min<size_t>(kLenFlashChunk, image.size() - at));
            if (int status = data.writeFlashChunk(at, image.data() + at, length)) {
                return status;
            }
        }
        return 0;
    }
    // The state is parsed again at each call, so the result reflects the commands sent so far, and
    // a Json kept from an earlier call does not change.
    Json controller() const { return Json::parse(sim.state())["controllers"][0]; }
    // Both lookups have defaults, so a controller that has no pending images yet reads as an empty
    // list instead of raising an error.
    Json pending() const { return controller().value("info", Json::object()).value("pendingImages", Json::array()); }
};

TEST(AdapterFlashDownload, FramesOfTheFourSteps) {
    FlashData f;
    const std::vector<uint8_t> image = oneComponentImage("APP ", 65536, "5.1");
    // A close with nothing open succeeds, so a download can begin with one to drop whatever was
    // left open.
    EXPECT_EQ(f.data.closeFlashDownload(), 0);
    EXPECT_EQ(f.data.openFlashDownload(65536), 0);
    EXPECT_EQ(f.download(image), 0);
    EXPECT_EQ(f.data.flashDownloadedImage(), 0);
    EXPECT_EQ(f.sim.fields(kOpFlashClose, "dir"), std::vector<std::string>{"N"});
    // The size travels in the first word, low byte first: 65536 is 0x00010000 and appears as
    // 00000100. The open itself carries no data, as its length of 0 shows.
    EXPECT_EQ(f.sim.fields(kOpFlashOpen, "mbox"), std::vector<std::string>{"000001000000000000000000"});
    EXPECT_EQ(f.sim.fields(kOpFlashOpen, "len"), std::vector<std::string>{"0"});
    // The first word is the offset of the chunk: 0, then 32768 or 0x8000, which appears as
    // 00800000.
    EXPECT_EQ(f.sim.fields(kOpFlashWrite, "mbox"),
              (std::vector<std::string>{"000000000000000000000000", "008000000000000000000000"}));
    EXPECT_EQ(f.sim.fields(kOpFlashWrite, "dir"), (std::vector<std::string>{"T", "T"}));
    EXPECT_EQ(f.sim.lengths(kOpFlashWrite), (std::vector<unsigned>{32768, 32768}));
    EXPECT_EQ(f.sim.fields(kOpFlashImage, "len"), std::vector<std::string>{"0"});
    // Nothing is sent for a chunk the firmware could not take.
    EXPECT_EQ(f.data.writeFlashChunk(0, image.data(), kLenFlashChunk + 1), -1);
    EXPECT_EQ(f.data.writeFlashChunk(0, image.data(), 0), -1);
    EXPECT_EQ(f.sim.count(kOpFlashWrite), 2);
}

TEST(AdapterFlashDownload, StepsOutOfOrderAreRefused) {
    // Filler without an image header, long enough for the longest write below. Each write sends
    // from its beginning whatever the offset, because only the order and the lengths matter here.
    const std::vector<uint8_t> bytes(40000, 7);
    struct Step {
        enum Kind { kOpen, kWrite, kImage, kClose } kind;
        u32 value;  // open: the size; write: the offset
        u32 length; // write
        int status;
    };
    // Each case runs its steps against one machine. The refused steps show what survives them:
    // after a size of 16 MiB plus one byte is refused, an open of exactly 16 MiB still works, and
    // after a chunk at offset 10 is refused, the one at offset 0 is still taken. Sending offset 0
    // again then fails, since the firmware expects the next chunk at 10.
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"chunk without an open", {{Step::kWrite, 0, 10, kFwStatusFlashNotOpen}}},
        {"flash without an open", {{Step::kImage, 0, 0, kFwStatusFlashNotOpen}}},
        {"close without an open", {{Step::kClose, 0, 0, 0}}},
        {"second open", {{Step::kOpen, 100, 0, 0}, {Step::kOpen, 100, 0, kFwStatusFlashBusy}}},
        {"larger than the flash", {{Step::kOpen, 16 * 1048576 + 1, 0, kFwStatusFlashNoMemory},
                                   {Step::kOpen, 16 * 1048576, 0, 0}}},
        {"chunk out of order", {{Step::kOpen, 100, 0, 0}, {Step::kWrite, 10, 10, kFwStatusFlashSequence},
                                {Step::kWrite, 0, 10, 0}, {Step::kWrite, 0, 10, kFwStatusFlashSequence},
                                {Step::kWrite, 10, 10, 0}}},
        {"chunk past the size", {{Step::kOpen, 100, 0, 0}, {Step::kWrite, 0, 101, kFwStatusFlashSequence}}},
        {"flash before the whole image", {{Step::kOpen, 100, 0, 0}, {Step::kWrite, 0, 50, 0},
                                          {Step::kImage, 0, 0, kFwStatusImageIncomplete}}},
        {"no header in the image", {{Step::kOpen, 100, 0, 0}, {Step::kWrite, 0, 100, 0},
                                    {Step::kImage, 0, 0, kFwStatusImageInvalid}}},
        {"a close ends it", {{Step::kOpen, 100, 0, 0}, {Step::kClose, 0, 0, 0}, {Step::kWrite, 0, 10,
                                                                                   kFwStatusFlashNotOpen},
                             {Step::kOpen, 100, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case, so that a download left open by one does not make the next
        // one busy.
        FlashData f;
        for (const Step& s : c.steps) {
            int status = 0;
            switch (s.kind) {
            case Step::kOpen: status = f.data.openFlashDownload(s.value); break;
            case Step::kWrite: status = f.data.writeFlashChunk(s.value, bytes.data(), s.length); break;
            case Step::kImage: status = f.data.flashDownloadedImage(); break;
            case Step::kClose: status = f.data.closeFlashDownload(); break;
            }
            // The difference of the two pointers is the index of the step, which names the failing
            // one within its case.
            EXPECT_EQ(status, s.status) << "step " << (&s - c.steps.data());
        }
        // None of these sequences completes a valid image, so none may leave a pending one.
        EXPECT_EQ(f.pending(), Json::array());
    }
}

TEST(AdapterFlashDownload, ChunksLongerThanTheLimitAreRefusedByTheFirmware) {
    FlashData f;
    ASSERT_EQ(f.data.openFlashDownload(65536), 0);
    std::vector<uint8_t> big(kLenFlashChunk + 1, 0);
    // Sent as a raw command, because writeFlashChunk would refuse the length before the firmware
    // saw it. The 32769 bytes fit the 65536 announced, so the chunk limit is what refuses them.
    EXPECT_EQ(f.sim.dcmd(0, kOpFlashWrite, 1, big.data(), u32(big.size())), kFwStatusFlashSequence);
}

TEST(AdapterFlashDownload, DownloadOpenedByAnEarlierRunStaysIncomplete) {
    FlashData f;
    Json doc = Json::parse(f.sim.state());
    // The received count equals the size, so missing bytes cannot be the reason for the answer.
    // The session stored with the download sets it apart from one opened by the running simulator.
    doc["controllers"][0]["flashDownload"] = {{"size", 100}, {"received", 100}, {"session", 1}};
    f.sim.writeState(doc);
    EXPECT_EQ(f.data.flashDownloadedImage(), kFwStatusImageIncomplete);
    EXPECT_EQ(f.data.openFlashDownload(100), kFwStatusFlashBusy);
    // The leftover blocks a new open until it is closed. The close removes its entry from the
    // state, and the same open then succeeds.
    EXPECT_EQ(f.data.closeFlashDownload(), 0);
    EXPECT_EQ(f.controller().count("flashDownload"), 0u);
    EXPECT_EQ(f.data.openFlashDownload(100), 0);
}

TEST(AdapterFlashDownload, GoodImagesBecomeThePendingImages) {
    std::vector<uint8_t> three(0x30000, 0);
    putHeader(&three, 0, flashHeader("BIOS", 0x10000, "7.05.00.0"));
    // This header lies 0x2020 bytes into its component, so the check has to search for headers and
    // not just look at the start of each block. It also carries a package version, as the next one
    // does with a different text, and the pending list is expected to show the one given here.
    putHeader(&three, 0x10000 + 0x2020, flashHeader("APP ", 0x10000, "5.140.00-3300", "25.6.0-0001"));
    putHeader(&three, 0x20000, flashHeader("BTBL", 0x10000, "4.30.00.0", "26.0.0"));
    std::vector<uint8_t> nine(9 * 65536, 0);
    // Nine good headers, one more than the pending list keeps: the flash still succeeds, and
    // versions 0 to 7 are listed without the ninth.
    for (u32 i = 0; i < 9; ++i) {
        putHeader(&nine, i * 65536, flashHeader("CTLR", 65536, std::to_string(i)));
    }
    std::vector<uint8_t> cutVersion = oneComponentImage("APP ", 65536, "1.0");
    // Both spoiled images start from a good one and change a single field, so that field alone
    // accounts for the refusal.
    reinterpret_cast<FlashHeader*>(cutVersion.data())->versionOffset = 2000;
    std::vector<uint8_t> otherFamily = oneComponentImage("APP ", 65536, "1.0");
    reinterpret_cast<FlashHeader*>(otherFamily.data())->checkWord = flashWordOf(kImageSignatures[5]);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int status;
        const char* pending;
    } cases[] = {
        {"three components", three, 0,
         R"([{"name": "BIOS", "version": "7.05.00.0"}, {"name": "APP", "version": "5.140.00-3300"},
             {"name": "BTBL", "version": "4.30.00.0"}, {"name": "PACKAGE", "version": "25.6.0-0001"}])"},
        {"nine components", nine, 0,
         R"([{"name": "CTLR", "version": "0"}, {"name": "CTLR", "version": "1"}, {"name": "CTLR", "version": "2"},
             {"name": "CTLR", "version": "3"}, {"name": "CTLR", "version": "4"}, {"name": "CTLR", "version": "5"},
             {"name": "CTLR", "version": "6"}, {"name": "CTLR", "version": "7"}])"},
        {"version text outside the header", cutVersion, kFwStatusImageInvalid, "[]"},
        {"another family's check word", otherFamily, kFwStatusImageInvalid, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlashData f;
        // Taken before the download so that the comparison at the end shows the running versions
        // untouched, by a good flash as well as by a refused one.
        const Json running = f.controller()["info"].value("images", Json());
        ASSERT_EQ(f.data.openFlashDownload(u32(c.image.size())), 0);
        ASSERT_EQ(f.download(c.image), 0);
        EXPECT_EQ(f.data.flashDownloadedImage(), c.status);
        EXPECT_EQ(f.pending(), Json::parse(c.pending));
        // A good flash ends the download and removes its entry. A refused image leaves it in
        // place, so the download still counts as open and has to be closed before another.
        EXPECT_EQ(f.controller().count("flashDownload"), c.status == 0 ? 0u : 1u);
        EXPECT_EQ(f.controller()["info"].value("images", Json()), running) << "the running versions stay";
    }
}

} // namespace
