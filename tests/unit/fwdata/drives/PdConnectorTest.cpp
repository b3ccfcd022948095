// The connector queries of a drive: an enclosure device answers from its own path, a drive in an
// enclosure from its enclosure, a drive outside enclosures never has one; an enclosure at or past the
// connector count rules its drives out.
#include <string>

#include "fwdata/drives/PdDataZed.h"
#include "raid/PhysicalDevice.h"
#include "support/SimHarness.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

// Has to equal the deviceId in the enclosure patches below, since the same id is used to look the
// enclosure up as a device.
constexpr u16 kEnclosure = 252;
constexpr u16 kDrive = 8;

// Pairs each query's status with the value it delivered; a value of -1 means the query did not
// write its output.
struct Answers {
    bool hasConnector;
    int indexStatus;
    int index; // -1: left unchanged
    int nameStatus;
    std::string name;
    int typeStatus;
    int type;
    int positionStatus;
    int position;
};

// Uses EXPECT rather than ASSERT because the function returns a value; a drive that is not found
// is recorded as a failure and yields zeroed answers instead of a null dereference.
Answers ask(SimMachine& m, u16 deviceId) {
    PhysicalDevice* pd = m.rm() ? m.rm()->getPd(deviceId) : nullptr;
    EXPECT_NE(pd, nullptr);
    Answers a{};
    if (pd == nullptr) {
        return a;
    }
    a.hasConnector = pd->hasConnector();
    // The preset 0xEE shows whether the call wrote anything: still 0xEE afterwards becomes -1. A
    // real value of 238 would look unwritten, so the cases must not use it.
    u8 index = 0xEE;
    a.indexStatus = pd->getConnectorIndex(&index);
    a.index = index == 0xEE ? -1 : index;
    // Starts null so that a failed query reads as an empty name. On success the string belongs to
    // the caller, so it is copied before the delete.
    std::string* name = nullptr;
    a.nameStatus = pd->getConnectorName(&name);
    a.name = name ? *name : "";
    delete name;
    u8 type = 0xEE;
    a.typeStatus = pd->getConnectorType(&type);
    a.type = type == 0xEE ? -1 : type;
    u8 position = 0xEE;
    a.positionStatus = pd->getEnclPosition(&position);
    a.position = position == 0xEE ? -1 : position;
    return a;
}

struct Case {
    const char* name;
    Json patch; // merged into the first controller
    u16 deviceId;
    Answers expected;
};

TEST(PdConnector, Queries) {
    // The ids 4 and 9 differ from the list positions, so the two cannot be confused: an enclosure
    // with index 1 selects the second entry, giving the name "Port 4 - 7" and the type 9.
    const Json connectors = Json::array({{{"id", 4}, {"name", "Port 0 - 3"}}, {{"id", 9}, {"name", "Port 4 - 7"}}});
    const Json noEnumeration = {{"info", {{"raw", Json::array({{{"offset", 1506}, {"bytes", "00"}}})}}}};
    const Case cases[] = {
        {"the enclosure device, its own path", {{"connectors", connectors}, {"enclosures", {{{"deviceId", 252}, {"slots", 12}, {"index", 1}, {"position", 3}}}}},
         kEnclosure, {true, 0, 1, 0, "Port 4 - 7", 0, 9, 0, 3}},
        {"a drive, through its enclosure", {{"connectors", connectors}, {"enclosures", {{{"deviceId", 252}, {"slots", 12}, {"index", 1}, {"position", 3}}}}},
         kDrive, {true, 0, 1, 0, "Port 4 - 7", 0, 9, 0, 3}},
        {"an enclosure past the connector count", {{"connectors", connectors}, {"enclosures", {{{"deviceId", 252}, {"slots", 12}, {"index", 5}}}}},
         kDrive, {false, -1, -1, -1, "", -1, -1, -1, -1}},
        {"the enclosure past the count still names its index", {{"connectors", connectors}, {"enclosures", {{{"deviceId", 252}, {"slots", 12}, {"index", 5}}}}},
         kEnclosure, {true, 0, 5, -1, "", -1, -1, 0, 1}},
        // Without enumeration the drive's answer stays yes, but no query answers.
        {"no enclosure enumeration", noEnumeration, kDrive, {true, -1, -1, -1, "", -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine m(SimMachine::DefaultMachine{}, "");
        Json doc = m.readState();
        // A merge patch replaces arrays whole, so an "enclosures" patch leaves exactly the one
        // enclosure it lists, and fields it omits are not inherited from the default machine.
        doc["controllers"][0].merge_patch(c.patch);
        m.writeState(doc);
        const Answers a = ask(m, c.deviceId);
        EXPECT_EQ(a.hasConnector, c.expected.hasConnector);
        EXPECT_EQ(a.indexStatus, c.expected.indexStatus);
        EXPECT_EQ(a.index, c.expected.index);
        EXPECT_EQ(a.nameStatus, c.expected.nameStatus);
        EXPECT_EQ(a.name, c.expected.name);
        EXPECT_EQ(a.typeStatus, c.expected.typeStatus);
        EXPECT_EQ(a.type, c.expected.type);
        EXPECT_EQ(a.positionStatus, c.expected.positionStatus);
        EXPECT_EQ(a.position, c.expected.position);
    }
}

TEST(PdConnector, ADriveOutsideEnclosuresHasNone) {
    SimMachine m(SimMachine::DefaultMachine{}, "");
    Json doc = m.readState();
    // The edit goes to the first drive entry but the query to kDrive, so the test depends on drive
    // 8 being listed first in the default machine.
    doc["controllers"][0]["drives"][0]["enclDeviceId"] = 0xFFFF;
    m.writeState(doc);
    const Answers a = ask(m, kDrive);
    EXPECT_FALSE(a.hasConnector);
    EXPECT_EQ(a.indexStatus, -1);
    EXPECT_EQ(a.nameStatus, -1);
    EXPECT_EQ(a.positionStatus, -1);
}

} // namespace
