// What the caller sends and what the state holds is held to a limit before it sizes anything: data
// lengths past the largest block, lists longer than their blocks hold, the slots of an enclosure, an
// association list, the flash image, and the numbering of a foreign import.
#include <cstring>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "sim_registry.h"
#include "support/FlashImages.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/FwPackets.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/PerfMonResults.h"

namespace testsupport {
namespace {

constexpr uint32_t kPastTheLimit = sim::kMostDataBytes + 1;
constexpr uint16_t kEnclosure = 252;
constexpr uint32_t kMib = 1u << 20;

Json emptyObjects(size_t n) {
    return Json(Json::array_t(n, Json::object()));
}

// Bytes that end where a page no one may touch begins: a read past them faults at once.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes) : page_(size_t(sysconf(_SC_PAGESIZE))) {
        void* map = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        map_ = map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
        if (map_ == nullptr || bytes.size() > page_ || mprotect(map_ + page_, page_, PROT_NONE) != 0) {
            ADD_FAILURE() << "no guarded page";
            return;
        }
        at_ = map_ + page_ - bytes.size();
        std::memcpy(at_, bytes.data(), bytes.size());
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() {
        if (map_ != nullptr) {
            munmap(map_, 2 * page_);
        }
    }
    uint8_t* data() const { return at_; }

private:
    size_t page_;
    uint8_t* map_ = nullptr;
    uint8_t* at_ = nullptr;
};

// The default machine.
class SimLimits : public SimTest {
protected:
    // Some cases look for refused frames.
    SimLimits() { checkRefusals = false; }
    void SetUp() override {
        SimTest::SetUp();
        useFixture("default-machine.json");
    }
    Json ctrl() { return readState()["controllers"][0]; }
    void patchController(const Json& members) {
        Json doc = readState();
        doc["controllers"][0].merge_patch(members);
        writeState(doc);
    }
    void editController(const std::function<void(Json&)>& edit) {
        Json doc = readState();
        edit(doc["controllers"][0]);
        writeState(doc);
    }
    bool refusedAs(const std::string& why) const {
        return lastTrace().find(" REFUSED=" + why) != std::string::npos;
    }
};

// No handler sees data past the limit, whatever its rule lets through: the buffer is never touched.
TEST_F(SimLimits, DataPastTheLimitIsRefusedUnread) {
    const std::string why =
        "length-" + std::to_string(kPastTheLimit) + "-above-" + std::to_string(sim::kMostDataBytes);
    int checked = 0;
    for (uint32_t opcode : sim::dcmdOpcodes()) {
        const sim::Entry<sim::DcmdHandler>* rule = sim::findDcmd(opcode);
        if (rule->len.kind == sim::LenRule::Fixed) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << std::hex << std::showbase << opcode << " of " << rule->file);
        std::vector<uint8_t> buf(64, 0xA5);
        EXPECT_EQ(dcmd(0, opcode, uint8_t(rule->dir), buf.data(), kPastTheLimit), 3);
        EXPECT_TRUE(refusedAs(why)) << lastTrace();
        EXPECT_EQ(buf, std::vector<uint8_t>(64, 0xA5));
        ++checked;
    }
    EXPECT_GE(checked, 20) << "fewer rules without a fixed length than the simulator is known to have";

    // A pass-through packet is held to its header's length only: the limit holds it too.
    std::vector<uint8_t> blk(sizeof(wire::ScsiPassThruBlock), 0);
    wire::ScsiPassThruBlock h{};
    h.targetId = 8;
    h.one = 1;
    h.direction = wire::kDirToDevice;
    h.cdbLength = 6;
    h.dataLength = kPastTheLimit - uint32_t(sizeof h);
    std::memcpy(blk.data(), &h, sizeof h);
    EXPECT_EQ(send(wire::kPktTypeFirmware, wire::kPktCmdScsi, 0, blk.data(), kPastTheLimit, 8), 3);
    EXPECT_TRUE(refusedAs("packet-" + why)) << lastTrace();
}

// The configuration data hold the largest configuration a controller holds at most: the first
// records of a longer list, with the header's counts and size to match.
TEST_F(SimLimits, ConfigurationDataWithinTheLargestConfiguration) {
    Json foreignArrays = {{"configs", Json::array({{{"arrays", emptyObjects(kMaxConfigArrays + 1)}}})}};
    Json foreignVds = {{"configs", Json::array({{{"vds", emptyObjects(kMaxVds + 1)}}})}};
    struct Case {
        const char* name;
        Json members; // of the controller
        uint32_t opcode;
        uint32_t arrays, lds, spares;
    };
    // clang-format off
    const Case cases[] = {
        {"spares of the controller", {{"arrays", Json::array()}, {"vds", Json::array()},
         {"spares", emptyObjects(kMaxDeviceIds + 1)}}, kOpConfigRead, 0, 0, kMaxDeviceIds},
        {"arrays of the controller", {{"arrays", emptyObjects(kMaxConfigArrays + 1)}, {"vds", Json::array()},
         {"spares", Json::array()}}, kOpConfigRead, kMaxConfigArrays, 0, 0},
        {"arrays of a foreign configuration", {{"foreign", foreignArrays}}, kOpForeignConfigRead,
         kMaxConfigArrays, 0, 0},
        {"virtual drives of a foreign configuration", {{"foreign", foreignVds}}, kOpForeignConfigRead, 0,
         kMaxVds, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("default-machine.json");
        patchController(c.members);
        std::vector<uint8_t> data(kConfigFirstReadSize, 0);
        ASSERT_EQ(dcmd(0, c.opcode, wire::kDirFromDevice, data.data(), uint32_t(data.size())), 0);
        ConfigHead h;
        std::memcpy(&h, data.data(), sizeof h);
        EXPECT_EQ(h.arrayCount, c.arrays);
        EXPECT_EQ(h.ldCount, c.lds);
        EXPECT_EQ(h.spareCount, c.spares);
        EXPECT_EQ(h.size, kConfigHeaderSize + h.arrayCount * uint32_t(kArrayRecordSize) +
                              h.ldCount * uint32_t(kLdRecordSize) +
                              h.spareCount * uint32_t(kSpareRecordSize));
        EXPECT_LE(h.size, kLargestConfigSize);
    }
}

// The results hold the virtual drives the virtual-drive list holds.
TEST_F(SimLimits, PerformanceResultsHoldTheListedVirtualDrives) {
    const struct {
        uint32_t vds, held;
    } cases[] = {{kMaxVds, kMaxVds}, {kMaxVds + 1, kMaxVds}, {200, kMaxVds}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vds);
        Json vds = Json::array();
        for (uint32_t i = 0; i < c.vds; ++i) {
            vds.push_back({{"targetId", i}});
        }
        patchController({{"vds", vds}});
        std::vector<uint8_t> block(perfMonResultsLength(c.vds, 0), 0);
        ASSERT_EQ(dcmd(0, kOpPeriodicDataRead, wire::kDirFromDevice, block.data(), uint32_t(block.size())),
                  0);
        PerfMonHead head;
        std::memcpy(&head, block.data(), sizeof head);
        EXPECT_EQ(head.cacheCount, c.held);
        EXPECT_EQ(head.sscCount, 0);
        EXPECT_EQ(head.overallOffset, perfMonOverallOffset(c.held, 0));
    }
}

// One entry per device id at most: drives first, then the enclosure devices.
TEST_F(SimLimits, DriveListHoldsADeviceIdEach) {
    const struct {
        const char* name;
        size_t drives;
        uint32_t opcode;
        uint8_t query;
        uint32_t listed;
    } cases[] = {
        {"drives and the enclosure", kMaxDeviceIds - 1, kOpPdListRead, 0, kMaxDeviceIds},
        {"the enclosure left out", kMaxDeviceIds, kOpPdListRead, 0, kMaxDeviceIds},
        {"drives alone", kMaxDeviceIds, kOpPdQueryListRead, kPdQueryAll, kMaxDeviceIds},
        {"drives past the limit", kMaxDeviceIds + 1, kOpPdQueryListRead, kPdQueryAll, kMaxDeviceIds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        patchController({{"drives", emptyObjects(c.drives)}});
        PdListHead head{};
        ASSERT_EQ(dcmd(0, c.opcode, wire::kDirFromDevice, &head, sizeof head, c.query), 0);
        EXPECT_EQ(head.count, c.listed);
        EXPECT_EQ(head.size, kPdListHeaderSize + c.listed * uint32_t(sizeof(PdListEntry)));
    }
}

// A type header counts its elements in one byte: an enclosure of more slots shows 255 of them.
TEST_F(SimLimits, EnclosureSlotsCountInOneByte) {
    const struct {
        uint64_t slots;
        uint8_t shown;
    } cases[] = {{12, 12}, {255, 255}, {300, 255}, {1000000000000ull, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        editController([&](Json& ctrl) { ctrl["enclosures"][0]["slots"] = c.slots; });
        EnclListBlock list{};
        ASSERT_EQ(dcmd(0, kOpEnclListRead, wire::kDirFromDevice, &list, sizeof list), 0);
        EXPECT_EQ(list.entries[0].slots, c.shown);
        std::vector<uint8_t> config(1024);
        uint8_t scsiStatus = 0xFF;
        ASSERT_EQ(scsi(0, kEnclosure, {0x1C, 1, 1, 0x04, 0x00, 0}, wire::kDirFromDevice, config, &scsiStatus),
                  0);
        EXPECT_EQ(scsiStatus, 0);
        EXPECT_EQ(config[49], c.shown) << "the slot header's count";
        std::vector<uint8_t> status(4096);
        ASSERT_EQ(scsi(0, kEnclosure, {0x1C, 1, 2, 0x10, 0x00, 0}, wire::kDirFromDevice, status, &scsiStatus),
                  0);
        // The header, the slots' overall element and the slots, then the other seven types as by default.
        const size_t pageLength = 8 + 4 * (1 + c.shown) + 4 * (7 + 12);
        EXPECT_EQ(size_t(status[2] << 8 | status[3]), pageLength - 4);
    }
}

// The SSD cache's association list: each target id once at most, and a count past the data refused
// whatever it adds up to. The data end at a guarded page, so a read past them fails the case.
TEST_F(SimLimits, AssociationListNamesATargetIdEach) {
    editController([](Json& ctrl) {
        ctrl["vds"][1]["ssdCache"] = true;
        ctrl["vds"][1]["associations"] = {0};
    });
    auto list = [](uint32_t size, uint32_t count, size_t ids) {
        std::vector<uint8_t> b(kTargetIdListIdsOffset + ids, 0); // every id 0, the cached drive
        std::memcpy(b.data(), &size, sizeof size);
        std::memcpy(b.data() + 4, &count, sizeof count);
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        int status;
        size_t listed;
    } cases[] = {
        {"as many ids as there are target ids", list(11 + 256, 256, 256), 0, 256},
        {"one more", list(11 + 257, 257, 257), 3, 1},
        {"count past the data", list(12, 2, 1), 3, 1},
        {"count past the data, adding up past 32 bits", list(12, 0xFFFFFFF5u, 1), 3, 1},
    };
    const std::string initial = readFile(statePath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(initial);
        GuardedBytes data(c.data);
        ASSERT_NE(data.data(), nullptr);
        EXPECT_EQ(
            dcmd(0, kOpLdAssocListWrite, wire::kDirToDevice, data.data(), uint32_t(c.data.size()), 0xFF),
            c.status);
        EXPECT_EQ(ctrl()["vds"][1]["associations"].size(), c.listed);
    }
}

// The flash takes no image past what the simulator holds, and bytes the run never received are no
// part of the image, whatever the state says meanwhile.
TEST_F(SimLimits, FlashImageWithinWhatTheSimulatorHolds) {
    editController([](Json& ctrl) { ctrl["info"]["flashSizeMb"] = 1024; });
    const struct {
        uint32_t size;
        int status;
    } opens[] = {
        {128 * kMib, 0}, {128 * kMib + 1, kFwStatusFlashNoMemory}, {1023 * kMib, kFwStatusFlashNoMemory}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.size);
        EXPECT_EQ(dcmd(0, kOpFlashOpen, wire::kDirNone, nullptr, 0, o.size), o.status);
        EXPECT_EQ(dcmd(0, kOpFlashClose, wire::kDirNone, nullptr, 0), 0);
    }

    const std::vector<uint8_t> image = oneComponentImage("APP ", 65536, "5.1");
    const uint32_t kHalf = 32768;
    auto edit = [this](const char* member, uint64_t value) {
        editController([&](Json& ctrl) { ctrl["flashDownload"][member] = value; });
    };
    const struct {
        const char* name;
        std::function<void()> meanwhile; // after the first half
        uint32_t next;                   // the offset of the last chunk
        std::function<void()> beforeFlash;
        int status;
    } cases[] = {
        {"unchanged", nullptr, kHalf, nullptr, 0},
        {"received past what the run holds", [&] { edit("received", kHalf + 16384); }, kHalf + 16384, nullptr,
         kFwStatusImageIncomplete},
        {"size past what the simulator holds", [&] { edit("size", 128 * kMib + 65536); }, kHalf,
         [&] { edit("size", 65536); }, kFwStatusImageIncomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(dcmd(0, kOpFlashOpen, wire::kDirNone, nullptr, 0, uint32_t(image.size())), 0);
        std::vector<uint8_t> chunk(image.begin(), image.begin() + kHalf);
        ASSERT_EQ(dcmd(0, kOpFlashWrite, wire::kDirToDevice, chunk.data(), kHalf, 0), 0);
        if (c.meanwhile) {
            c.meanwhile();
        }
        chunk.assign(image.begin() + c.next, image.end());
        ASSERT_EQ(dcmd(0, kOpFlashWrite, wire::kDirToDevice, chunk.data(), uint32_t(chunk.size()), c.next),
                  0);
        if (c.beforeFlash) {
            c.beforeFlash();
        }
        EXPECT_EQ(dcmd(0, kOpFlashImage, wire::kDirNone, nullptr, 0), c.status);
        EXPECT_EQ(dcmd(0, kOpFlashClose, wire::kDirNone, nullptr, 0), 0);
    }
}

// An import numbers its arrays with the references the controller's arrays leave: when they hold every
// one, the after-import read shows 0xFFFF and the import is refused. With the last reference free the
// controller holds more arrays than it may already: refused too.
TEST_F(SimLimits, ForeignImportWithEveryArrayReferenceTaken) {
    const Json foreign =
        Json::parse(R"({"configs": [{"arrays": [{"ref": 3, "size": 1000, "drives": [14, 15]}],
        "vds": [{"raidLevel": 1, "spans": [{"array": 3, "blocks": 1000}]}]}]})");
    const struct {
        size_t arrays;
        int status;
    } cases[] = {{0xFFFF, 3}, {0x10000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrays);
        useFixture("default-machine.json");
        Json arrays = Json::array();
        for (size_t ref = 0; ref < c.arrays; ++ref) {
            arrays.push_back({{"ref", ref}});
        }
        patchController({{"arrays", arrays}, {"vds", Json::array()}, {"foreign", foreign}});
        std::vector<uint8_t> data(kConfigFirstReadSize, 0);
        ASSERT_EQ(dcmd(0, kOpForeignConfigAfterImportRead, wire::kDirFromDevice, data.data(),
                       uint32_t(data.size()), 0),
                  0);
        ArrayRecord array;
        std::memcpy(&array, data.data() + kConfigHeaderSize, sizeof array);
        EXPECT_EQ(array.arrayRef, 0xFFFF);
        LdRecord ld;
        std::memcpy(&ld, data.data() + kConfigHeaderSize + sizeof array, sizeof ld);
        EXPECT_EQ(ld.spans[0].arrayRef, 0xFFFF);

        const std::string before = readFile(statePath);
        EXPECT_EQ(dcmd(0, kOpForeignConfigImport, wire::kDirNone, nullptr, 0, 0), c.status);
        if (c.status != 0) {
            EXPECT_EQ(readFile(statePath), before);
        } else {
            EXPECT_EQ(ctrl()["arrays"].back()["ref"], 0xFFFF);
        }
    }
}

// The controller's arrays and the imported ones together within what the configuration read shows: 255,
// or info.maxArrays (default 128) when it is not 0. Arrays of one missing row fill the controller up
// to the count of the case, beside its two virtual drives.
TEST_F(SimLimits, ForeignImportWithinTheArrayLimit) {
    const Json mirror = Json::parse(R"({"configs": [{"arrays": [{"ref": 3, "size": 1000, "drives": [14, 15]}],
        "vds": [{"raidLevel": 1, "spans": [{"array": 3, "blocks": 1000}]}]}]})");
    const Json spareOnly = Json::parse(R"({"configs": [{"spares": [{"deviceId": 14}]}]})");
    const Json limit255 = {{"maxArrays", 255}};
    const Json noLimit = {{"maxArrays", 0}};
    const struct {
        const char* name;
        Json info;
        size_t before; // arrays of the controller
        const Json& foreign;
        int status;
        size_t after; // arrays after an import taken
    } cases[] = {
        {"255 and one more", limit255, 255, mirror, 3, 0},
        {"254 and one more", limit255, 254, mirror, 0, 255},
        {"the default limit: 128 and one more", Json::object(), 128, mirror, 3, 0},
        {"the default limit: 127 and one more", Json::object(), 127, mirror, 0, 128},
        {"no limit of the controller's: 255 and one more", noLimit, 255, mirror, 3, 0},
        {"no limit of the controller's: 254 and one more", noLimit, 254, mirror, 0, 255},
        {"no array, past the limit already", Json::object(), 200, spareOnly, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("default-machine.json");
        editController([&](Json& ctrl) {
            ctrl["info"].update(c.info);
            ctrl["foreign"] = c.foreign;
            Json& arrays = ctrl["arrays"];
            for (uint16_t ref = 100; arrays.size() < c.before; ++ref) {
                arrays.push_back({{"ref", ref}, {"size", 1000}, {"drives", Json::array({nullptr})}});
            }
        });
        const std::string before = readFile(statePath);
        EXPECT_EQ(dcmd(0, kOpForeignConfigImport, wire::kDirNone, nullptr, 0, 0), c.status);
        if (c.status != 0) {
            EXPECT_EQ(ctrl()["arrays"].size(), c.before);
            EXPECT_TRUE(readFile(statePath) == before) << "the state changed";
        } else {
            EXPECT_EQ(ctrl()["arrays"].size(), c.after);
            EXPECT_TRUE(ctrl()["foreign"]["configs"].empty());
        }
        // The configuration read shows every array the controller holds.
        std::vector<uint8_t> data(kLargestConfigSize, 0);
        ASSERT_EQ(dcmd(0, kOpConfigRead, wire::kDirFromDevice, data.data(), uint32_t(data.size())), 0);
        ConfigHead h;
        std::memcpy(&h, data.data(), sizeof h);
        EXPECT_EQ(h.arrayCount, ctrl()["arrays"].size());
    }
}

} // namespace
} // namespace testsupport
