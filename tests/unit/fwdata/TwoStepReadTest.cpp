// Two-step reads against a stand-in controller whose block changes between the reads: a changed count
// reads both steps again, a few times at most; a refused or failed read ends at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ctrl/ControllerId.h"
#include "ctrl/ControllerKinds.h"
#include "ctrl/DataProvider.h"
#include "ctrl/DcmdZedDpParams.h"
#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/DeviceLists.h"

namespace {

// What the controller holds when one read comes: the block's count, a corrupt block, or a failed read.
struct Reply {
    u32 count;
    bool corrupt;
    int status;
};

Reply holds(u32 count) {
    return {count, false, 0};
}
Reply corrupt() {
    return {2, true, 0};
}
Reply fails(int status) {
    return {2, false, status};
}

// One kind of block: its opcode and first read, its length for a count, the block as the controller
// builds it, and the tool's read of it (the count read, or a status).
struct Block {
    const char* name;
    u32 opcode;
    u32 firstLength;
    std::function<u32(u32 count)> length;
    std::function<void(u8* block, u32 count, bool corrupt)> fill;
    std::function<int(Controller*, u32* count)> read;
};

void putU32(u8* at, u32 value) {
    std::memcpy(at, &value, sizeof value);
}

// One array, one LD and `count` spares; a corrupt block gives its array records another size.
u32 configLength(u32 count) {
    return kConfigHeaderSize + kArrayRecordSize + kLdRecordSize + count * kSpareRecordSize;
}
void fillConfig(u8* block, u32 count, bool bad) {
    ConfigHead h{};
    h.size = configLength(count);
    h.arrayCount = 1;
    h.arraySize = bad ? kArrayRecordSize + 4 : kArrayRecordSize;
    h.ldCount = 1;
    h.ldSize = kLdRecordSize;
    h.spareCount = u16(count);
    h.spareSize = kSpareRecordSize;
    std::memcpy(block, &h, sizeof h);
}
int readConfig(Controller* controller, u32* count) {
    ZedData* data = ZedData::getInstance(controller);
    u8* config = nullptr;
    int status = data->readConfig(&config, 1);
    if (status == 0) {
        *count = ConfigView(config).spareCount();
    }
    ZedData::release(controller);
    return status;
}

u32 pdListLength(u32 count) {
    return kPdListHeaderSize + count * u32(sizeof(PdListEntry));
}
void fillPdList(u8* block, u32 count, bool bad) {
    putU32(block, pdListLength(count));
    putU32(block + 4, bad ? 0x10000000 : count);
}
int readPdList(Controller* controller, u32* count) {
    u8* list = nullptr;
    int status = readWholePdList(controller, kOpPdListRead, 0, &list);
    if (status == 0) {
        *count = pdListCount(list);
        delete[] list;
    }
    return status;
}

u32 idListLength(u32 count) {
    return count * kTargetIdListHeaderSize;
}
void fillIdList(u8* block, u32 count, bool bad) {
    putU32(block, idListLength(count));
    putU32(block + 4, bad ? kMaxTargetIds + 1 : count);
}
int readIdList(Controller* controller, u32* count) {
    u8* list = nullptr;
    int status = ZedData::getInstance(controller)->readLdIdList(&list, kLdIdQueryReserved);
    if (status == 0) {
        *count = readU32(list, 4);
        delete[] list;
    }
    ZedData::release(controller);
    return status;
}

const Block kBlocks[] = {
    {"Config", kOpConfigRead, kConfigFirstReadSize, configLength, fillConfig, readConfig},
    {"DriveList", kOpPdListRead, kPdListFirstReadSize, pdListLength, fillPdList, readPdList},
    {"TargetIdList", kOpLdIdListRead, kTargetIdListHeaderSize, idListLength, fillIdList, readIdList},
};

// Answers each firmware read of the block's opcode with the next reply of its script (the last one
// again when the script ends, or from its start when it cycles), and keeps the length of each read.
class ChangingController : public DataProvider {
public:
    ChangingController(const Block& block, std::vector<Reply> script, bool cycle)
        : id(0, 0), block(block), script(std::move(script)), cycle(cycle) {
        controller = VorSasHwrController::create(&id);
        controller->addDataProvider(this);
    }
    ~ChangingController() override { controller->destroy(); }
    ChangingController(const ChangingController&) = delete;
    ChangingController& operator=(const ChangingController&) = delete;

    int process(DpParams* p) override {
        DcmdZedDpParams* d = dynamic_cast<DcmdZedDpParams*>(p);
        if (d == nullptr || d->getOpcode() != block.opcode) {
            return 1;
        }
        const size_t n = lengths.size();
        const Reply& r = script[cycle ? n % script.size() : std::min(n, script.size() - 1)];
        const u32 asked = d->getRequestedLength();
        lengths.push_back(asked);
        if (r.status != 0) {
            return r.status;
        }
        std::vector<u8> whole(std::max(block.length(r.count), block.firstLength), 0);
        block.fill(whole.data(), r.count, r.corrupt);
        std::memcpy(d->getBuffer(), whole.data(), std::min<size_t>(asked, whole.size()));
        return 0;
    }
    bool supports(u16 kind) override { return kind == DP_KIND_DCMD; }

    ArCtrlId id;
    Controller* controller;
    std::vector<u32> lengths;

private:
    const Block& block;
    std::vector<Reply> script;
    bool cycle;
};

constexpr int kFirst = -1; // a first read, in the expected reads

struct ChangeCase {
    const char* name;
    std::vector<Reply> script;
    bool cycle;
    int status;
    u32 count;              // the count read, when the read succeeds
    std::vector<int> reads; // kFirst, or the count whose whole length is read
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const ChangeCase kChanges[] = {
    // Nothing changes: the two reads of today, no more.
    {"Unchanged", {holds(2)}, false, 0, 2, {kFirst, 2}},
    // Another run changed the block between the reads: both again, the second pass consistent.
    {"GrewBetweenTheReads", {holds(2), holds(3)}, false, 0, 3, {kFirst, 2, kFirst, 3}},
    {"ShrankBetweenTheReads", {holds(3), holds(2)}, false, 0, 2, {kFirst, 3, kFirst, 2}},
    // Changed three times: the fourth pass is the last and it holds.
    {"ConsistentAtTheLastPass",
     {holds(2), holds(3), holds(3), holds(4), holds(4), holds(5), holds(5)},
     false,
     0,
     5,
     {kFirst, 2, kFirst, 3, kFirst, 4, kFirst, 5}},
    // Changed at every read: four passes, then refused as before.
    {"ChangedAtEveryRead", {holds(2), holds(3)}, true, -1, 0, {kFirst, 2, kFirst, 2, kFirst, 2, kFirst, 2}},
    // A second read that is refused or fails is not read again.
    {"SecondReadRefused", {holds(2), corrupt()}, false, -1, 0, {kFirst, 2}},
    {"SecondReadFails", {holds(2), fails(12)}, false, 12, 0, {kFirst, 2}},
    {"FirstReadRefused", {corrupt(), holds(2)}, false, -1, 0, {kFirst}},
};

} // namespace

class TwoStepReads : public ::testing::TestWithParam<std::tuple<const Block*, ChangeCase>> {};

TEST_P(TwoStepReads, ReadAgainOnlyWhereTheCountChanged) {
    const Block& block = *std::get<0>(GetParam());
    const ChangeCase& c = std::get<1>(GetParam());
    ChangingController stand(block, c.script, c.cycle);
    u32 count = 0;
    EXPECT_EQ(block.read(stand.controller, &count), c.status);
    if (c.status == 0) {
        EXPECT_EQ(count, c.count);
    }
    std::vector<u32> expected;
    for (int r : c.reads) {
        expected.push_back(r == kFirst ? block.firstLength : block.length(u32(r)));
    }
    EXPECT_EQ(stand.lengths, expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TwoStepReads,
                         ::testing::Combine(::testing::Values(&kBlocks[0], &kBlocks[1], &kBlocks[2]),
                                            ::testing::ValuesIn(kChanges)),
                         [](const ::testing::TestParamInfo<TwoStepReads::ParamType>& info) {
                             return std::string(std::get<0>(info.param)->name) + "_" +
                                    std::get<1>(info.param).name;
                         });
