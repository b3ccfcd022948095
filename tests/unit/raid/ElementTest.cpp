// Element bases, identifiers, factories, the drive-mix table and the small data classes.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/ExitStatus.h"
#include "fwdata/config/SmallDataZed.h"
#include "fwdata/vds/VdDataZed.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/DriveMixTable.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/Spare.h"
#include "raid/VirtualDisk.h"

namespace {

// Counts destructor runs of CountedId across the whole file, so a test that reads it sets it to 0
// first.
int deletedIds = 0;

// Stands in for a real identifier so that a test can see when its owner deletes it.
struct CountedId : RaidElementId {
    ~CountedId() override { ++deletedIds; }
    std::string toString() override { return "counted"; }
};

// An identifier of an unrelated type, used to show that comparing across types answers 0.
struct PlainId : RaidElementId {
    std::string toString() override { return ""; }
};

void ensureRegistered() {
    EXPECT_EQ(RaidManager::getInstance(nullptr),
              nullptr); // registers the creators; no manager without controller
}

} // namespace

// Two identifiers are equal when their LD references match, whatever the other two constructor
// arguments are. The target id is the low byte of the reference, so 0x0105 gives 5. That makes a
// and c differ although both have target 5.
TEST(Ids, VdIdZedCompareByReferenceOnly) {
    VdIdZed a(0, 0x0105, 1);
    VdIdZed b(9, 0x0105, 2);
    VdIdZed c(0, 0x0005, 1);
    PlainId other;
    EXPECT_EQ(a.getTargetId(), 5);
    EXPECT_EQ(a.getLdRef(), 0x0105);
    EXPECT_EQ(a.equals(&b), 1);
    EXPECT_EQ(a.equals(&c), 0);
    EXPECT_EQ(a.equals(&other), 0);
    EXPECT_EQ(a.equals(nullptr), 0);
    // Setting the reference moves the target id with it: 0x0207 gives 7.
    c.setLdRef(0x0207);
    EXPECT_EQ(c.getTargetId(), 7);
    EXPECT_EQ(c.getLdRef(), 0x0207);
}

TEST(Ids, SpaceInfoComparesStartAndSize) {
    ArraySpaceInfo a(10, 20, nullptr);
    // The address 8 is no real object. It only makes the third argument differ from a's, so
    // equality must come from start 10 and size 20 alone.
    ArraySpaceInfo b(10, 20, reinterpret_cast<VirtualDisk*>(8));
    ArraySpaceInfo c(10, 21, nullptr);
    EXPECT_TRUE(a.equals(&b));
    EXPECT_FALSE(a.equals(&c));
}

// Ownership runs in a chain: deleting the group deletes its data, and the data deletes its
// identifier. With null data there is nothing to pass on, so the second delete leaves the count at
// 1.
TEST(Elements, FacadeDeletesDataAndId) {
    deletedIds = 0;
    delete new DiskGroup(new DgData(nullptr, new CountedId), nullptr);
    EXPECT_EQ(deletedIds, 1);
    delete new DiskGroup(nullptr, nullptr);
    EXPECT_EQ(deletedIds, 1);
}

TEST(Factory, KindsAndFallbacks) {
    ensureRegistered();
    RaidElementFactory* factory = RaidElementFactory::getInstance();
    DgData* unused = new DgData(nullptr, nullptr);
    EXPECT_EQ(factory->create(7, unused, nullptr), nullptr) << "no creator for kind 7";
    delete unused; // a refused data object stays the caller's
    EXPECT_EQ(factory->create(16, nullptr, nullptr), nullptr);
    // Kind 16 is refused for registering as well as for creating, while kind 9 further down is
    // accepted.
    EXPECT_EQ(factory->registerCreator(16, &DiskGroup::create), -1);
    // Null data is judged by each creator: the array creator refuses it, the disk group creator
    // builds an element without data.
    EXPECT_EQ(factory->create(ELEMENT_ARRAY, nullptr, nullptr), nullptr);
    RaidElement* group = factory->create(ELEMENT_DISK_GROUP, nullptr, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<DiskGroup*>(group), nullptr);
    delete group;
    // A second creator is a fallback: kind 9 has Span's creator first, which refuses a drive-group data.
    factory->registerCreator(9, &Span::create);
    // Registration order matters, because creators are tried in the order they were added. Both
    // stay registered for kind 9 after this test, as nothing here removes them.
    factory->registerCreator(9, &DiskGroup::create);
    RaidElement* fallback = factory->create(9, new DgData(nullptr, nullptr), nullptr);
    EXPECT_NE(dynamic_cast<DiskGroup*>(fallback), nullptr);
    delete fallback;
}

TEST(DriveMix, MatrixFollowsPermissions) {
    // Every set of the three permissions (solid state with hard disks, SAS with SATA solid state, SAS
    // with SATA hard disks), each table on its own.
    for (int bits = 0; bits < 8; ++bits) {
        SCOPED_TRACE(bits);
        // Each bit becomes one permission. For bits = 5 solid state may join hard disks (1), SAS
        // and SATA solid state may not mix (0), and SAS and SATA hard disks may (1).
        const DriveMixTable t(MixPermissions{u8(bits & 1), u8((bits >> 1) & 1), u8((bits >> 2) & 1)});
        EXPECT_EQ(t.getSsdHddMix(), bits & 1);
        EXPECT_EQ(t.getSsdSasSataMix(), (bits >> 1) & 1);
        EXPECT_EQ(t.getHddSasSataMix(), (bits >> 2) & 1);
        // Class 4 lies just past the last class, 3, and is refused even when all three permissions
        // are given.
        EXPECT_EQ(t.isMixAllowed(0, 4), 0);
        // Every pair of classes (0 SAS HDD, 1 other HDD, 2 SAS SSD, 3 other SSD), both ways round.
        const u8 hdd = t.getHddSasSataMix();
        const u8 ssd = t.getSsdSasSataMix();
        const u8 mixed = t.getSsdHddMix();
        // The table is symmetric with 1 on the diagonal, since a class always mixes with itself.
        // With bits = 5 the row for class 0 is 1, 1, 1, 1 and the row for class 2 is 1, 1, 1, 0.
        const u8 expect[4][4] = {
            {1, hdd, mixed, mixed}, {hdd, 1, mixed, mixed}, {mixed, mixed, 1, ssd}, {mixed, mixed, ssd, 1}};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(t.isMixAllowed(i, j), expect[i][j]) << i << "," << j;
            }
        }
    }
    const DriveMixTable none;
    // The three pairs cover one permission each: hard disk interfaces, solid state interfaces, and
    // hard disk with solid state. A default table grants none of them.
    EXPECT_EQ(none.isMixAllowed(0, 1) + none.isMixAllowed(2, 3) + none.isMixAllowed(0, 2), 0);
    EXPECT_EQ(DriveMixTable::driveClass(nullptr), 3); // nothing readable: other-interface solid state
}

TEST(SmallData, RecordsAndMissingRecords) {
    SpanDataZed span(nullptr);
    u64 v = 0;
    // Without a record the getter reports failure instead of a start block of 0, which would be a
    // valid answer.
    EXPECT_EQ(span.getStartBlock(&v), -1);
    SpanEntry rec{};
    rec.startBlock = 5;
    rec.numBlocks = 9;
    span.setSpanRecord(&rec);
    EXPECT_EQ(span.getNumBlocks(&v), 0);
    EXPECT_EQ(v, 9u);

    // An array without a record counts as missing. That is an answer, not an error, so isMissing
    // returns 0 and sets the flag to 1.
    ArrayDataZed missing(nullptr, new ArrayIdZed(5));
    u8 isMissing = 0;
    EXPECT_EQ(missing.isMissing(&isMissing), 0);
    EXPECT_EQ(isMissing, 1);
    EXPECT_EQ(missing.toString(), "Span Reference: 0x05\n");
    // The reference is padded to at least two hex digits but not cut to two: 5 prints as 0x05 and
    // 300 as 0x12c.
    EXPECT_EQ(ArrayDataZed(nullptr, new ArrayIdZed(300)).toString(), "Span Reference: 0x12c\n");
    u64 size = 1;
    // Writing needs a record to write into, so the setter fails here.
    EXPECT_EQ(missing.setArraySize(&size), -1);

    ArrayHmg array(new ArrayDataZed(nullptr, new ArrayIdZed(1)), nullptr);
    EXPECT_EQ(array.toString(),
              "Span Reference: 0x01\nNumber of PDs: 0\nNumber of VDs: 0\nNumber of dedicated Hotspares: 0\n");
    DiskGroup group(nullptr, nullptr);
    EXPECT_EQ(group.toString(), "");
    EXPECT_EQ(group.getTotalSize(), 0u);
    // Adding the same array twice counts it twice; the group does not look for duplicates. The
    // array lives on the stack, so the group must not delete it.
    group.addArray(&array);
    group.addArray(&array);
    EXPECT_EQ(group.toString(), "Number of Spans: 2\n");
}

TEST(SmallData, SpareTexts) {
    SpareRecord rec{};
    rec.spareType = SPARE_ENCL_AFFINITY;
    auto* data = new SpareDataZed(nullptr);
    // The data object keeps the pointer, not a copy: the change to rec.spareType below shows up in
    // the next text. The record therefore has to outlive the data.
    data->setSpareRecord(&rec);
    Spare global(data, nullptr);
    EXPECT_EQ(global.toString(), "Hotspare Information: \nType: Global, with enclosure affinity\n\n");
    rec.spareType = SPARE_DEDICATED | SPARE_REVERTIBLE | SPARE_ENCL_AFFINITY;
    // This array has no record, so its place in the spare's text stays empty, giving ", 3" once
    // the second array follows.
    ArrayHmg missing(new ArrayDataZed(nullptr, new ArrayIdZed(0)), nullptr);
    ArrayRecord arrayRec{};
    arrayRec.arrayRef = 3;
    auto* arrayData = new ArrayDataZed(nullptr, new ArrayIdZed(3));
    arrayData->setArrayRecord(&arrayRec);
    ArrayHmg three(arrayData, nullptr);
    global.addArray(&missing);
    global.addArray(&three);
    EXPECT_EQ(
        global.toString(),
        "Hotspare Information: \nType: Dedicated, with enclosure affinity, is revertible\nArray #: , 3\n");
    // Arrays unhook themselves from the spares dedicated to them.
    missing.addSpare(&global);
    ArrayList<Array*>* protectedArrays = nullptr;
    {
        ArrayHmg gone(new ArrayDataZed(nullptr, new ArrayIdZed(4)), nullptr);
        // The link is made from both sides. The array needs to know the spare to unhook itself
        // when destroyed, and the spare needs the array in its own list.
        gone.addSpare(&global);
        global.addArray(&gone);
        ASSERT_EQ(global.getArrayList(&protectedArrays), 0);
        EXPECT_EQ(protectedArrays->size(), 3u);
    }
    // The list pointer fetched inside the block still shows the spare's current list, now without
    // the destroyed array.
    EXPECT_EQ(protectedArrays->size(), 2u);
}

TEST(VdDataUnit, SizesSettersAndDates) {
    VdDataZed vd(nullptr, new VdIdZed(0, 1, 1));
    EXPECT_EQ(vd.setNoBgi(1), -1);
    EXPECT_EQ(vd.isDirty(), 1);
    u64 size = 7;
    EXPECT_EQ(vd.getSize(&size), -1); // no blocks and no controller to read them from

    LdRecord rec{};
    rec.parameters.primaryRaidLevel = 6;
    rec.parameters.numDrives = 6;
    rec.parameters.spanDepth = 2;
    VdDataZed six(nullptr, new VdIdZed(0, 2, 1));
    // Parameters and properties are used in place, so the later edits to rec take effect without
    // another call.
    six.setParameters(&rec.parameters);
    six.setProperties(&rec.properties);
    for (int s = 0; s < 2; ++s) {
        auto* spanData = new SpanDataZed(nullptr);
        rec.spans[s].numBlocks = 100;
        spanData->setSpanRecord(&rec.spans[s]);
        six.addSpan(new Span(spanData, nullptr));
    }
    u64 redundancy = 0;
    ASSERT_EQ(six.getSizes(&size, &redundancy), 0);
    // RAID 6 gives up two drives per span: (6 - 2) * 100 blocks * 2 spans = 800 for data, and 2 *
    // 100 * 2 = 400 for redundancy.
    EXPECT_EQ(size, 800u);
    EXPECT_EQ(redundancy, 400u);
    rec.parameters.numDrives = 1; // too few drives: no capacity rather than a wrapped one
    ASSERT_EQ(six.getSize(&size), 0);
    EXPECT_EQ(size, 0u);
    rec.parameters.primaryRaidLevel = 10;
    // Level 10 as primary level is an error, unlike the zero sizes around it, which are returned
    // with success.
    EXPECT_EQ(six.getSize(&size), -1);
    rec.parameters.primaryRaidLevel = 0;
    rec.parameters.spanDepth = 0;
    ASSERT_EQ(six.getSize(&size), 0);
    EXPECT_EQ(size, 0u);
    // The name is written through to the record handed in above.
    EXPECT_EQ(six.setName("Twelve"), 0);
    EXPECT_STREQ(rec.properties.name, "Twelve");

    VdDateTime f{};
    // Seconds count from the start of 2000. 384273015 is 4447 days and 52215 seconds; 4383 days
    // reach 2012, the other 64 lead to March 5, and the remainder is 14:30:15.
    ASSERT_EQ(vd.formatDuration(384273015, &f), 0);
    EXPECT_EQ(f.year, 2012);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 5);
    EXPECT_EQ(f.hour, 14);
    EXPECT_EQ(f.minute, 30);
    EXPECT_EQ(f.second, 15);
    ASSERT_EQ(vd.formatDuration(365 * 86400, &f), 0); // 2000 is a leap year
    EXPECT_EQ(f.year, 2000);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 31);

    // The level passed to this constructor can be read back although no parameters record was set.
    VdDataZed templ(nullptr, new VdIdZed(255, 255, 0xFFFF), 5, 7, 1, 2, 0, 0);
    u8 level = 0;
    ASSERT_EQ(templ.getRaidLevel(&level), 0);
    EXPECT_EQ(level, 5);
}

TEST(ExitStatusWord, TakenOnce) {
    ensureRegistered();
    setExitStatus(kExitStatusBase | 0x1A);
    EXPECT_TRUE(isExitStatusSet(kExitStatusBase | 0x1A));
    // The whole word is compared, so the base without its low bits does not match.
    EXPECT_FALSE(isExitStatusSet(kExitStatusBase));
    EXPECT_FALSE(isExitStatusSet(0x02020005));
    EXPECT_EQ(getAndClearExitStatus(), kExitStatusBase | 0x1A);
    // The first call cleared the word, so the second one finds 0.
    EXPECT_EQ(getAndClearExitStatus(), 0u);
}
