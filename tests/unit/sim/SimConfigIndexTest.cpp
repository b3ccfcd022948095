// The configuration look-ups: the first of duplicate ids wins everywhere, as a walk down the state's
// lists finds it, and a state read again or changed by a packet is looked up afresh. The event reads
// start by search where the items ascend in log order, and the trace counts the drive records each
// packet decodes.
#include "support/SimHarness.h"

#include <cstdlib>

#include "wire/FwOpcodes.h"

#include "wire/blocks/ConfigData.h"
#include "wire/blocks/EventBlocks.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/PdInfo.h"
#include "wire/blocks/PdProgressBlock.h"

namespace testsupport {
namespace {

// The interfaceType a drive record carries when the state names its interface as the text "SATA";
// a drive without that member reads 2 instead.
constexpr uint64_t kInterfaceSataCode = 3;

// Tests write a state through writeController, send read commands to the machine and compare the
// decoded answer blocks. Writing a second state within one test matters: it replaces what earlier
// reads may have indexed or kept.
class SimConfigIndex : public SimTest {
protected:
    // The text is pasted after libraryId and a comma, inside the controller's braces. It has to be
    // one or more whole JSON members without outer braces or a trailing comma; an empty text would
    // leave a dangling comma that does not parse.
    void writeController(const char* members) {
        writeState(Json::parse(std::string(R"({"controllers": [{"libraryId": 0, )") + members + "}]}"));
    }
    // Reads through controller 0 and expects status 0, so a read that should be refused has to
    // call dcmd directly. EXPECT is used because ASSERT cannot return from a function with a
    // result; the id is streamed so that a failure names the drive.
    PdInfoBlock pdInfo(uint16_t deviceId) {
        PdInfoBlock info{};
        EXPECT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, deviceId), 0) << deviceId;
        return info;
    }
    // The answer starts with a ConfigHead, followed by the array records and then the LD records.
    // Callers find a record by adding up those fixed sizes.
    std::vector<uint8_t> configData() {
        std::vector<uint8_t> buf(8192);
        EXPECT_EQ(dcmd(0, kOpConfigRead, wire::kDirFromDevice, buf.data(), uint32_t(buf.size())), 0);
        return buf;
    }
};

// The second entry of each duplicate pair differs from the first, so taking the wrong one shows as
// another number: seq 9 for 3, or enclosure index 7 for 2. Id 65542 is 65536 + 6 and stands before
// the real drive 6, so a look-up that cut ids to 16 bits would answer with seq 7. Drive 5 is named
// as the text "0x5" in its array row.
const char* const kDuplicates = R"(
  "drives": [{"deviceId": 5, "seq": 3, "coercedSize": 1000, "enclDeviceId": 252},
             {"deviceId": 5, "seq": 9, "coercedSize": 10, "enclDeviceId": 252},
             {"deviceId": 65542, "seq": 7, "coercedSize": 10},
             {"deviceId": 6, "seq": 4, "coercedSize": 2000},
             {"deviceId": 7, "coercedSize": 2000}],
  "enclosures": [{"deviceId": 252, "index": 2}, {"deviceId": 252, "index": 7}],
  "arrays": [{"ref": 1, "drives": ["0x5", 6]}, {"ref": 1, "drives": [6], "size": 10}],
  "vds": [{"targetId": 0, "name": "first", "spans": [{"array": 1}]},
          {"targetId": 0, "name": "second", "spans": [{"array": 1}]}],
  "spares": [{"deviceId": 7}, {"deviceId": 7, "arrays": [1]}])";

TEST_F(SimConfigIndex, FirstOfDuplicateIdsWins) {
    writeController(kDuplicates);
    PdInfoBlock five = pdInfo(5);
    EXPECT_EQ(five.seqNum, 3) << "the first drive with the id";
    EXPECT_EQ(five.firmwareState, 0x18) << "a member through the row written as text";
    EXPECT_EQ(five.enclIndex, 2) << "the first enclosure with the id";
    EXPECT_EQ(pdInfo(6).seqNum, 4) << "an id beyond 16 bits names no drive";
    PdInfoBlock seven = pdInfo(7);
    EXPECT_EQ(seven.firmwareState, 0x02);
    // The later spare entry for drive 7 lists an array and would set the dedicated bit. Masking
    // with both bits checks that the global one is set and the dedicated one is not.
    EXPECT_EQ(seven.ddfType & (PD_DDF_GLOBAL_SPARE | PD_DDF_DEDICATED_SPARE), PD_DDF_GLOBAL_SPARE)
        << "the first spare entry";

    std::vector<uint8_t> config = configData();
    ConfigHead h;
    std::memcpy(&h, config.data(), sizeof h);
    // Duplicates are still listed as records of their own; the first entry wins only where
    // something is looked up by its id or reference.
    ASSERT_EQ(h.arrayCount, 2);
    ASSERT_EQ(h.ldCount, 2);
    ArrayRecord first;
    std::memcpy(&first, config.data() + kConfigHeaderSize, sizeof first);
    // The array gives no size, so it comes from its rows: the first drive 5 has 1000 blocks and
    // drive 6 has 2000, giving 1000. The second drive 5 or drive 65542 would bring it down to 10.
    EXPECT_EQ(first.size, 1000u) << "the smallest of the first drives of each row";
    ASSERT_EQ(first.numDrives, 2);
    EXPECT_EQ(first.drives[0].deviceId, 5);
    EXPECT_EQ(first.drives[0].seqNum, 3);
    EXPECT_EQ(first.drives[1].seqNum, 4);
    LdRecord ld;
    // Skips the header, both array records and the first LD record to reach the second virtual
    // drive. Its span gives no block count and takes the 1000 of the first array with reference 1;
    // the second such array would give 10.
    std::memcpy(&ld, config.data() + kConfigHeaderSize + 2 * kArrayRecordSize + kLdRecordSize, sizeof ld);
    EXPECT_EQ(ld.spans[0].numBlocks, 1000u) << "a span covers the first array with its reference";

    LdInfoBlock info{};
    ASSERT_EQ(dcmd(0, kOpLdInfoRead, wire::kDirFromDevice, &info, sizeof info, 0), 0);
    EXPECT_EQ(std::string(info.properties.name), "first");
}

// The states swap the order of the same two drives and move the array row between them, so a
// position or record kept from the state before would give the wrong answer. The firmware states
// seen are 0x00 for a drive in no array and not a spare, 0x18 for an array member and 0x02 for a
// spare.
TEST_F(SimConfigIndex, StateReadAgainIsLookedUpAfresh) {
    writeController(R"("drives": [{"deviceId": 8}, {"deviceId": 9}], "arrays": [{"drives": [9]}])");
    EXPECT_EQ(pdInfo(8).firmwareState, 0x00);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x18);
    writeController(R"("drives": [{"deviceId": 9}, {"deviceId": 8}], "arrays": [{"drives": [8]}],
                       "spares": [{"deviceId": 9}])");
    EXPECT_EQ(pdInfo(8).firmwareState, 0x18);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x02);
    // Called directly because pdInfo expects success, while drive 10 is in neither state.
    PdInfoBlock missing{};
    EXPECT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &missing, sizeof missing, 10), kFwStatusNoDevice);
    // The first shape again with another member.
    writeController(R"("drives": [{"deviceId": 8}, {"deviceId": 9}], "arrays": [{"drives": [8]}])");
    // The drives stand as in the first state, but the array row names 8 instead of 9, so answers
    // kept from the first state would be exactly the reverse of these.
    EXPECT_EQ(pdInfo(8).firmwareState, 0x18);
    EXPECT_EQ(pdInfo(9).firmwareState, 0x00);
}

// Drive 3 is copied to 5 and, by a later record, to 6; drive 4 is copied to 7.
const char* const kCopybacks = R"(
  "drives": [{"deviceId": 3, "seq": 1}, {"deviceId": 4},
             {"deviceId": 5, "state": "Copyback", "copyback": {"source": 3}},
             {"deviceId": 6, "state": "Copyback", "copyback": {"source": 3}},
             {"deviceId": 7, "state": "Copyback", "copyback": {"source": "0x4", "suspended": true}}],
  "arrays": [{"drives": [3, 4]}])";

// Only the destination's entry holds the copyback. A destination's partner is therefore read from
// its own member, while a source's partner is found among the drives that name it, the first in
// list order when several do.
TEST_F(SimConfigIndex, CopybackPartnersAndTheirEnd) {
    writeController(kCopybacks);
    EXPECT_EQ(pdInfo(3).copybackPartnerId, 5) << "the first destination copying from the drive";
    EXPECT_EQ(pdInfo(6).copybackPartnerId, 3);
    EXPECT_EQ(pdInfo(4).copybackPartnerId, 7) << "a source written as text";
    PdProgressBlock progress{};
    // Asks about source drive 4, which has no copyback member of its own; the suspended flag comes
    // from drive 7.
    ASSERT_EQ(dcmd(0, kOpPdProgressRead, wire::kDirFromDevice, &progress, sizeof progress, 4), 0);
    EXPECT_EQ(progress.suspended & kPdOpCopyback, kPdOpCopyback)
        << "the source reads its destination's copyback";

    // Stopped through the source: its record and the destination's are built anew.
    ASSERT_EQ(dcmd(0, kOpPdCopybackStop, wire::kDirNone, nullptr, 0, 0x00010003u), 0);
    EXPECT_EQ(pdInfo(5).firmwareState, 0x00);
    EXPECT_EQ(pdInfo(3).copybackPartnerId, 6) << "the copyback to 6 remains";
    // The first stop raised drive 3's number to 2, so this one carries 2. After both stops it
    // reads 3, as the last check shows.
    ASSERT_EQ(dcmd(0, kOpPdCopybackStop, wire::kDirNone, nullptr, 0, 0x00020003u), 0);
    EXPECT_EQ(pdInfo(3).copybackPartnerId, 0xFFFF) << "no copyback";
    EXPECT_EQ(pdInfo(3).seqNum, 3);
}

// Two controllers of the same shape: a change through one is looked up afresh there, and the other
// keeps what it had, whichever was read before.
TEST_F(SimConfigIndex, AChangeReachesOnlyTheControllerItWasMadeOn) {
    // Both controllers get the same text, so their drives stand at the same positions and have the
    // same ids. An index shared between them would go unnoticed until one of them changes.
    writeState(Json::parse(std::string(R"({"controllers": [{"libraryId": 0, )") + kCopybacks +
                           R"(}, {"libraryId": 1, )" + kCopybacks + "}]}"));
    // Like pdInfo, but for a chosen controller, since pdInfo is tied to controller 0.
    auto partnerOf = [this](uint32_t ctrl, uint16_t deviceId) {
        PdInfoBlock info{};
        EXPECT_EQ(dcmd(ctrl, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, deviceId), 0);
        return info.copybackPartnerId;
    };
    EXPECT_EQ(partnerOf(0, 3), 5);
    EXPECT_EQ(partnerOf(1, 3), 5);
    // Controller 1 is changed and read first, then controller 0, so what was just rebuilt for one
    // must not answer for the other.
    ASSERT_EQ(dcmd(1, kOpPdCopybackStop, wire::kDirNone, nullptr, 0, 0x00010003u), 0);
    EXPECT_EQ(partnerOf(1, 3), 6);
    EXPECT_EQ(partnerOf(0, 3), 5);
    EXPECT_EQ(partnerOf(0, 5), 3);
    // Sequence numbers start from 1 again here: the stop on controller 1 raised the number of its
    // own drive 3 only.
    ASSERT_EQ(dcmd(0, kOpPdCopybackStop, wire::kDirNone, nullptr, 0, 0x00010003u), 0);
    ASSERT_EQ(dcmd(0, kOpPdCopybackStop, wire::kDirNone, nullptr, 0, 0x00020003u), 0);
    EXPECT_EQ(partnerOf(0, 3), 0xFFFF);
    // Both copybacks of drive 3 have ended on controller 0, yet controller 1 keeps its second one.
    EXPECT_EQ(partnerOf(1, 3), 6);
    EXPECT_EQ(partnerOf(1, 5), 0xFFFF);
}

// Returns the sequence numbers in the order the answer lists them. The block has room for eight
// records, and the longest log in these tests has six. Status 0 is expected even when nothing is
// found: a start past the newest event gives an empty list here, not an error.
std::vector<uint32_t> eventsFrom(SimMachine& m, uint32_t first) {
    std::vector<uint8_t> block(sizeof(EventListHead) + 8 * sizeof(EventRecord));
    EXPECT_EQ(m.dcmd(0, kOpEventsRead, wire::kDirFromDevice, block.data(), uint32_t(block.size()), first,
                     kEventSelectAll),
              0);
    EventListHead head;
    std::memcpy(&head, block.data(), sizeof head);
    std::vector<uint32_t> seqs;
    for (uint32_t i = 0; i < head.count; ++i) {
        EventRecord r;
        // Copied out rather than read through a cast pointer, as the byte buffer makes no promise
        // about a record's alignment.
        std::memcpy(&r, block.data() + sizeof head + i * sizeof r, sizeof r);
        seqs.push_back(r.seq);
    }
    return seqs;
}

// The count stays 0 if the command writes none. The status is handed to the caller instead of
// being checked, because a start past the newest event answers with kEventStatusPastNewest.
uint32_t eventCountFrom(SimMachine& m, uint32_t first, int* status = nullptr) {
    uint32_t count = 0;
    const int answered =
        m.dcmd(0, kOpEventCountRead, wire::kDirFromDevice, &count, sizeof count, first, kEventSelectAll);
    if (status) {
        *status = answered;
    }
    return count;
}

TEST_F(SimConfigIndex, EventReadsFromAnyNumber) {
    // The numbers have gaps and an equal pair. A search for 4 has to land on the first of the two
    // 4s, a search for 5 falls into a gap and starts at 7, and 9 is the next number to be given,
    // so nothing is found.
    writeController(R"("events": {"nextSeq": 9, "items": [{"seq": 2}, {"seq": 4}, {"seq": 4}, {"seq": 7},
                                                          {"seq": 8}]})");
    EXPECT_EQ(eventsFrom(*this, 0), (std::vector<uint32_t>{2, 4, 4, 7, 8}));
    EXPECT_EQ(eventsFrom(*this, 4), (std::vector<uint32_t>{4, 4, 7, 8}));
    EXPECT_EQ(eventsFrom(*this, 5), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(eventsFrom(*this, 9), std::vector<uint32_t>{});
    EXPECT_EQ(eventCountFrom(*this, 3), 4u);
    // Items out of order are all looked at.
    writeController(R"("events": {"nextSeq": 9, "items": [{"seq": 7}, {"seq": 2}, {"seq": 8}, {"seq": 5}]})");
    // The matching items come back in stored order, not sorted. A search that assumed ascending
    // numbers could start too late and lose the 7 at the front.
    EXPECT_EQ(eventsFrom(*this, 5), (std::vector<uint32_t>{7, 8, 5}));
    EXPECT_EQ(eventCountFrom(*this, 3), 3u);
}

// Numbers compare in log order: past the newest up to half the numbers between the newest and the
// oldest, before the oldest beyond. A log that never wrapped compares plainly.
TEST_F(SimConfigIndex, EventReadsInLogOrder) {
    // The oldest number is 4294967293, that is 0xFFFFFFFD, and the newest is 2, so the log passes
    // through 0 in the middle.
    const char* const kWrapped = R"("events": {"nextSeq": 3, "items": [{"seq": 4294967293}, {"seq": 4294967294},
        {"seq": 4294967295}, {"seq": 0}, {"seq": 1}, {"seq": 2}]})";
    const char* const kPlain = R"("events": {"nextSeq": 5, "items": [{"seq": 1}, {"seq": 2}, {"seq": 3},
        {"seq": 4}]})";
    const std::vector<uint32_t> kAllWrapped = {0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFFu, 0, 1, 2};
    struct Case {
        const char* log;
        uint32_t first;
        std::vector<uint32_t> seqs;
        int status;
    };
    // In the wrapped log the numbers 3 to 0xFFFFFFFC lie between newest and oldest, 0xFFFFFFFA of
    // them. Half is 0x7FFFFFFD, so 3 to 0x7FFFFFFF count as past the newest, while 0x80000000
    // counts as before the oldest and gives the whole log. The plain log has no such split:
    // 0x90000000 is simply larger than 4.
    const Case cases[] = {
        {kWrapped, 0xFFFFFFFDu, kAllWrapped, 0},
        {kWrapped, 0xFFFFFFFFu, {0xFFFFFFFFu, 0, 1, 2}, 0},
        {kWrapped, 0, {0, 1, 2}, 0},
        {kWrapped, 2, {2}, 0},
        {kWrapped, 3, {}, kEventStatusPastNewest},
        {kWrapped, 0x7FFFFFFFu, {}, kEventStatusPastNewest},
        {kWrapped, 0x80000000u, kAllWrapped, 0},
        {kWrapped, 0xFFFFFFF0u, kAllWrapped, 0},
        {kPlain, 0, {1, 2, 3, 4}, 0},
        {kPlain, 3, {3, 4}, 0},
        {kPlain, 0x90000000u, {}, kEventStatusPastNewest},
        {kPlain, 0xFFFFFFFFu, {}, kEventStatusPastNewest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.log == kWrapped ? "wrapped" : "plain") << " from " << c.first);
        writeController(c.log);
        EXPECT_EQ(eventsFrom(*this, c.first), c.seqs);
        // Starts at a value no case expects, so a status left unset cannot pass for success.
        int status = -1;
        EXPECT_EQ(eventCountFrom(*this, c.first, &status), c.seqs.size());
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(SimConfigIndex, TraceCountsDecodedDriveRecords) {
    writeController(R"("drives": [{"deviceId": 3}, {"deviceId": 4}], "enclosures": [{"deviceId": 9}])");
    // Returns the mark of the latest traced packet with this opcode, or "none" when there is no
    // such packet or no mark. The comparisons below also need the mark to be the last thing on its
    // line, since everything after it is returned too.
    auto lastMark = [this](uint32_t opcode) {
        const std::vector<std::string> lines = packetsOf(opcode);
        const std::string l = lines.empty() ? "" : lines.back();
        const size_t at = l.find(" DECODED=");
        return at == std::string::npos ? std::string("none") : l.substr(at + 1);
    };
    PdInfoBlock info{};
    ASSERT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, 3), 0);
    EXPECT_EQ(lastMark(kOpPdInfoRead), "none") << "off without ARDSIM_TRACE_DECODED";

    // Set while the machine is already in use, so the variable has to take effect at the next
    // command and not only at start-up.
    setenv("ARDSIM_TRACE_DECODED", "1", 1);
    // Reads drive 4 because drive 3's record was decoded by the read above and, with the state
    // unchanged, would count as 0.
    ASSERT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, 4), 0);
    EXPECT_EQ(lastMark(kOpPdInfoRead), "DECODED=1");
    ASSERT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, 4), 0);
    EXPECT_EQ(lastMark(kOpPdInfoRead), "DECODED=0") << "the record is kept while the state is unchanged";
    ASSERT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, 9), 0);
    EXPECT_EQ(lastMark(kOpPdInfoRead), "DECODED=1") << "an enclosure device's record";
    std::vector<uint8_t> list(1024);
    ASSERT_EQ(dcmd(0, kOpPdListRead, wire::kDirFromDevice, list.data(), uint32_t(list.size())), 0);
    // Listing the drives needs no decoded drive record, and below, neither does a refused read of
    // an unknown id.
    EXPECT_EQ(lastMark(kOpPdListRead), "DECODED=0");
    EXPECT_EQ(dcmd(0, kOpPdInfoRead, wire::kDirFromDevice, &info, sizeof info, 8), kFwStatusNoDevice);
    EXPECT_EQ(lastMark(kOpPdInfoRead), "DECODED=0");
    // The environment belongs to the whole process, so a variable left set would reach later tests
    // run in it.
    unsetenv("ARDSIM_TRACE_DECODED");
}

// The LD and drive information records read their members in one walk of the object: each member,
// given a value unlike its default, lands in its own field; missing ones take their defaults, some of
// them another member's value.
TEST_F(SimConfigIndex, EachRecordMemberLandsInItsField) {
    // Numbers are given both plainly and as text such as "0x3". The first drive's own enclIndex 3
    // differs from index 6 of its enclosure, so the check also shows that the member goes before
    // the look-up. The second drive and the second virtual drive leave most members out to bring
    // up the defaults.
    writeController(R"(
      "drives": [{"slot": 4, "media": "SSD", "enclIndex": "0x3", "enclDeviceId": 250, "rawSize": 9000,
                  "nonCoercedSize": 8000, "paths": ["0x11", 34], "foreign": 1, "copybackPartner": 12,
                  "recordOps": 5, "sasAddress": "0x5000ABCD00000001", "interface": "SATA",
                  "inquiry": {"vendor": "VNDR"}, "scsiType": 3, "seq": 77, "deviceId": 8, "coercedSize": 100},
                 {"deviceId": 9, "coercedSize": 100}],
      "enclosures": [{"deviceId": 250, "index": 6}],
      "vds": [{"numDrives": 3, "spanDepth": 2, "currentAccess": 1, "accessReason": 3, "pi": 2,
               "powerFlags": 17, "ssdCache": true, "snapshot": true, "badBlocks": 1, "preservedCache": true,
               "encryption": 5, "consistent": false, "state": 2, "stripe": 9, "secondaryLevel": 1,
               "qualifier": 7, "raidLevel": 6, "currentPowerSaving": 4, "powerSaving": 3, "propFlags": 66,
               "noBgi": 1, "currentCache": 5, "diskCache": 1, "access": 2, "defaultCache": 33,
               "name": "vdx", "seq": 4660, "targetId": 9},
              {"targetId": 10, "defaultCache": 33, "access": 2, "powerSaving": 3, "raidLevel": 5}])");
    LdInfoBlock given{}, derived{};
    ASSERT_EQ(dcmd(0, kOpLdInfoRead, wire::kDirFromDevice, &given, sizeof given, 9), 0);
    ASSERT_EQ(dcmd(0, kOpLdInfoRead, wire::kDirFromDevice, &derived, sizeof derived, 10), 0);
    PdInfoBlock drive = pdInfo(8), plain = pdInfo(9);
    const LdPropsBlock& p = given.properties;
    const LdParamsPart& q = given.parameters;
    // Everything is widened to one integer type so that a single table can hold it; text and flag
    // checks enter as a condition that must equal 1.
    struct Field {
        const char* what;
        uint64_t got, want;
    };
    // The derived rows take their values from other members: currentCache 33 from defaultCache,
    // currentPowerSaving 3 from powerSaving, currentAccess 2 from access, and qualifier 3 with
    // RAID level 5. Some rows pack several fields into one number: two paths 0x11 and 34 give 2000
    // + 17 + 34 = 2051, and both sizes of the plain drive fall back to its coercedSize, giving
    // 100100.
    const Field fields[] = {
        {"targetId", p.ldRef.targetId, 9},
        {"seq", p.ldRef.seqNum, 4660},
        {"name", p.name[0] == 'v' && p.name[2] == 'x' && p.name[3] == 0, 1},
        {"defaultCache", p.defaultCachePolicy, 33},
        {"access", p.accessPolicy, 2},
        {"diskCache", p.diskCachePolicy, 1},
        {"currentCache", p.currentCachePolicy, 5},
        {"noBgi", p.noBgi, 1},
        {"propFlags", p.propFlags, 66},
        {"powerSaving", p.powerSavingPolicy, 3},
        {"currentPowerSaving", p.currentPowerSavingPolicy, 4},
        {"raidLevel", q.primaryRaidLevel, 6},
        {"qualifier", q.raidLevelQualifier, 7},
        {"secondaryLevel", q.secondaryRaidLevel, 1},
        {"stripe", q.stripeSize, 9},
        {"state", q.state, 2},
        {"consistent", q.isConsistent, 0},
        {"encryption", q.encryptionType, 5},
        {"preservedCache", q.preservedCache, 1},
        {"badBlocks", q.badBlocks, 1},
        {"snapshot", q.snapshotEnabled, 1},
        {"ssdCache", q.isSsdCache, 1},
        {"powerFlags", q.powerFlags, 17},
        {"pi", q.piSetting, 2},
        {"accessReason", q.accessReason, 3},
        {"currentAccess", q.currentAccessPolicy, 1},
        {"spanDepth", q.spanDepth, 2},
        {"numDrives", q.numDrives, 3},
        {"derived currentCache", derived.properties.currentCachePolicy, 33},
        {"derived currentPowerSaving", derived.properties.currentPowerSavingPolicy, 3},
        {"derived currentAccess", derived.parameters.currentAccessPolicy, 2},
        {"derived qualifier", derived.parameters.raidLevelQualifier, 3},
        {"derived stripe", derived.parameters.stripeSize, 7},
        {"derived state", derived.parameters.state, 3},
        {"derived consistent", derived.parameters.isConsistent, 1},
        {"drive seq", drive.seqNum, 77},
        {"drive scsiType", drive.scsiDeviceType, 3},
        {"drive inquiry vendor",
         std::string(reinterpret_cast<const char*>(drive.inquiryData + 8), 8) == "VNDR    ", 1},
        {"drive interface", drive.interfaceType, kInterfaceSataCode},
        {"drive sasAddress", drive.vpdPage83[8] == 0x50 && drive.vpdPage83[15] == 0x01, 1},
        {"drive recordOps", drive.allowedOperations, 5},
        {"drive copybackPartner", drive.copybackPartnerId, 12},
        {"drive foreign", (drive.ddfType & PD_DDF_FOREIGN) != 0, 1},
        {"drive paths", drive.pathCount * 1000 + drive.sasAddress[0] + drive.sasAddress[1], 2000 + 0x11 + 34},
        {"drive nonCoercedSize", drive.nonCoercedSize, 8000},
        {"drive rawSize", drive.rawSize, 9000},
        {"drive enclDeviceId", drive.enclDeviceId, 250},
        {"drive enclIndex", drive.enclIndex, 3},
        {"drive slot", drive.slotNumber, 4},
        {"drive media", drive.mediaType, 1},
        {"plain seq", plain.seqNum, 1},
        {"plain interface", plain.interfaceType, 2},
        {"plain sizes", plain.nonCoercedSize * 1000 + plain.rawSize, 100 * 1000 + 100},
        {"plain paths", plain.pathCount, 1},
        {"plain enclIndex", plain.enclIndex, 0xFF},
        {"plain slot", plain.slotNumber, 1},
        {"plain media", plain.mediaType, 0},
    };
    for (const Field& f : fields) {
        // EXPECT lets the loop go on, so one run names every field that is wrong.
        EXPECT_EQ(f.got, f.want) << f.what;
    }
}

} // namespace
} // namespace testsupport
