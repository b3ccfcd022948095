// The object-syntax detail of a drive (show all) and its key id against a simulated controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/Elements.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/PhysicalDevice.h"
#include "support/JsonProbe.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

// Drive 8: SAS in a RAID 1 with drive 11, 4 KiB sectors, PI type 2, a temperature the controller cannot
// read (the log page gives 41). Drive 9: SATA without an enclosure, eight logical sectors a physical one.
// Drive 10: a tape. Drive 300: an id the pass-through frame cannot carry. Drive 11: behind a SAS-SATA bridge.
const char kMachine[] = R"(
  "libraryId": 0,
  "enclosures": [{"deviceId": 252, "index": 0, "slots": 12}],
  "drives": [
    {"deviceId": 8, "enclDeviceId": 252, "slot": 0, "coercedSize": 1000000, "rawSize": 1000000,
     "interface": 2, "sectorSize": 4096, "piFlags": 18, "temperature": 255, "logTemperature": 41,
     "keyId": "key-of-8",
     "inquiry": {"vendor": "VOR", "product": "HS1000S", "revision": "A1C3", "serial": "SER0008"}},
    {"deviceId": 9, "slot": 4, "interface": 3, "coercedSize": 1000000, "temperature": 255, "emulationShift": 3,
     "logTemperature": 0, "inquiry": {"serial": "            ABCD1234"}},
    {"deviceId": 10, "enclDeviceId": 252, "slot": 2, "scsiType": 1, "interface": 2},
    {"deviceId": 300, "enclDeviceId": 252, "slot": 3, "interface": 2, "temperature": 0},
    {"deviceId": 11, "enclDeviceId": 252, "slot": 5, "interface": 2, "sataBridge": true,
     "bridge": {"fwVersion": "2.10", "cfgVersion": "9"}}
  ],
  "arrays": [{"ref": 0, "size": 500000, "drives": [11, 8]}],
  "vds": [{"targetId": 0, "raidLevel": 1, "stripe": 7, "spans": [{"array": 0, "start": 0, "blocks": 100000}]}]
)";

// Drive 8's record as a dual-ported drive: two paths, path 0 passive, the second SAS address, ports 0x54,
// passive link speed 4, shield counter 3 and a diagnostics completion on 6-15-2012 10:05:07.
const char kDualPortRecord[] = R"({"opcode": "0x02020000", "mbox": {"0": 8}, "repeat": -1, "patch": [
    {"offset": 166, "value": 84, "width": 1},
    {"offset": 192, "value": 2, "width": 1},
    {"offset": 193, "value": 1, "width": 1},
    {"offset": 208, "bytes": "2211000000000050"},
    {"offset": 412, "bytes": "dc07060f0a0507"},
    {"offset": 420, "value": 3, "width": 1},
    {"offset": 421, "value": 4, "width": 1}]})";

// The text of the member at the end of a path of object names, "<absent>" when one is missing.
std::string at(const json::Object& top, const std::vector<std::string>& path) {
    const json::Object* o = &top;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        json::Object::const_iterator it = o->Find(path[i]);
        o = it == o->End() ? nullptr : probe::object(it->element);
        if (o == nullptr) {
            return "<absent>";
        }
    }
    return probe::member(*o, path.back());
}

// One value of a drive's detail each: the path of member names from the top, and what it shows.
struct DetailValue {
    u16 drive;
    std::vector<std::string> path;
    const char* expected;
};

class PdDetail : public ::testing::Test {
protected:
    explicit PdDetail(const std::string& faults = "") : sim(kMachine, faults) {}

    PhysicalDevice* drive(u16 deviceId) {
        if (sim.rm() == nullptr || sim.rm()->refresh() != 0) {
            return nullptr;
        }
        sim.rm()->getController()->getControllerId()->setIndex(0);
        return sim.rm()->getPd(deviceId);
    }

    void expectValues(const std::vector<DetailValue>& values) {
        for (const DetailValue& v : values) {
            PhysicalDevice* pd = drive(v.drive);
            ASSERT_NE(pd, nullptr) << v.drive;
            json::Object out;
            ASSERT_EQ(pd->addDetailedInfo(out), 0) << v.drive;
            EXPECT_EQ(at(out, v.path), v.expected) << v.drive << " " << v.path.back();
        }
    }

    testsupport::SimMachine sim;
};

class PdDetailDualPort : public PdDetail {
protected:
    PdDetailDualPort() : PdDetail(kDualPortRecord) {}
};

std::string memberNames(const json::Object& o) {
    std::string out;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name;
    }
    return out;
}

const char kDetail8[] = "Drive /c0/e252/s0 - Detailed Information";
const char kState8[] = "Drive /c0/e252/s0 State";
const char kDevice8[] = "Drive /c0/e252/s0 Device attributes";
const char kPolicies8[] = "Drive /c0/e252/s0 Policies/Settings";

TEST_F(PdDetail, SectionsOfADriveInOrder) {
    PhysicalDevice* pd = drive(8);
    ASSERT_NE(pd, nullptr);
    json::Object out;
    ASSERT_EQ(pd->addDetailedInfo(out), 0);
    EXPECT_EQ(memberNames(out), std::string("Drive /c0/e252/s0|Legacy Message|") + kDetail8);
    const json::Object* detail = probe::object(out.Find(kDetail8)->element);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(memberNames(*detail),
              std::string(kState8) + "|" + kDevice8 + "|" + kPolicies8 + "|Inquiry Data");
    const json::Array* rows = probe::array(out, "Drive /c0/e252/s0");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(probe::member(*probe::object(*rows->Begin()), "EID:Slt"), "252:0");
}

TEST_F(PdDetail, ValuesOfTheSections) {
    const std::vector<DetailValue> values = {
        // The controller reads temperatures but the drive gives none: the log page's reading.
        {8, {kDetail8, kState8, "Drive Temperature"}, " 41C (105.80 F)"},
        {8, {kDetail8, kState8, "S.M.A.R.T alert flagged by drive"}, "No"},
        {8, {kDetail8, kDevice8, "SN"}, "SER0008             "},
        {8, {kDetail8, kDevice8, "Firmware Revision"}, "A1C3"},
        {8, {kDetail8, kDevice8, "FRU/CRU"}, "<absent>"},
        // 4 KiB blocks: four KiB each.
        {8, {kDetail8, kDevice8, "Raw size"}, "3.814 GB [0xf4240 Sectors]"},
        {8, {kDetail8, kDevice8, "Sector Size"}, "4 KB"},
        {8, {kDetail8, kDevice8, "Logical Sector Size"}, "<absent>"},
        {8, {kDetail8, kDevice8, "Link Speed"}, "6.0Gb/s"},
        {8, {kDetail8, kPolicies8, "Drive position"}, "DriveGroup:0, Span:0, Row:1"},
        {8, {kDetail8, kPolicies8, "Connected Port Number"}, "0 "},
        {8, {kDetail8, kPolicies8, "Successful diagnostics completion on"}, "N/A"},
        {8, {kDetail8, kPolicies8, "PI type"}, "2"},
        {8, {kDetail8, kPolicies8, "Number of bytes of user data in LBA"}, "4 KB"},
        {8, {kDetail8, kPolicies8, "SasSataBridge Vendor"}, "<absent>"},
        // No enclosure: the second forms; SATA: the serial's last eight characters.
        {9, {"Drive /c0/s4 - Detailed Information", "Drive /c0/s4 Device attributes", "SN"}, "ABCD1234"},
        {9, {"Drive /c0/s4 - Detailed Information", "Drive /c0/s4 State", "Drive Temperature"}, "N/A"},
        {9,
         {"Drive /c0/s4 - Detailed Information", "Drive /c0/s4 Policies/Settings", "Drive position"},
         "<absent>"},
        {9, {"Drive /c0/s4 - Detailed Information", "Drive /c0/s4 Policies/Settings", "PI type"}, "<absent>"},
        // A tape: its own form only.
        {10, {"Tape Drive /c0/e252/s2", "SCSI Device Type"}, "Tape"},
        {10, {"Tape Drive /c0/e252/s2", "Interface Type"}, "SAS"},
        {10, {"Drive /c0/e252/s2"}, "<absent>"},
        // The frame's target is one byte: no INQUIRY reaches another drive.
        {300,
         {"Drive /c0/e252/s3 - Detailed Information", "Drive /c0/e252/s3 Device attributes", "SN"},
         "N/A"},
        {300, {"Drive /c0/e252/s3 - Detailed Information", "Inquiry Data"}, "<absent>"},
        // A reading of 0 is a reading.
        {300,
         {"Drive /c0/e252/s3 - Detailed Information", "Drive /c0/e252/s3 State", "Drive Temperature"},
         " 0C (32.00 F)"},
        {11,
         {"Drive /c0/e252/s5 - Detailed Information", "Drive /c0/e252/s5 Policies/Settings",
          "SasSataBridge FW Version"},
         "2.10        "},
        {11,
         {"Drive /c0/e252/s5 - Detailed Information", "Drive /c0/e252/s5 Policies/Settings",
          "SasSataBridge CFG Version"},
         "9       "},
    };
    expectValues(values);
}

TEST_F(PdDetail, InquiryDataIsTheFirst128BytesInHex) {
    PhysicalDevice* pd = drive(8);
    ASSERT_NE(pd, nullptr);
    json::Object out;
    ASSERT_EQ(pd->addDetailedInfo(out), 0);
    const json::Object* detail = probe::object(out.Find(kDetail8)->element);
    ASSERT_NE(detail, nullptr);
    json::Object::const_iterator it = detail->Find("Inquiry Data");
    ASSERT_NE(it, detail->End());
    json::UnknownElement::ConstCastVisitor_T<json::String> v;
    it->element.Accept(v);
    ASSERT_NE(v.element, nullptr);
    EXPECT_EQ(v.element->Flag(), 1u) << "the text writer breaks it into lines";
    const std::string& text = v.element->Value();
    ASSERT_EQ(text.size(), 384u);
    // Vendor "VOR" at byte 8, the serial number at 36.
    EXPECT_EQ(text.substr(0, 12), "00 00 06 12 ");
    EXPECT_EQ(text.substr(8 * 3, 9), "56 4f 52 ");
    EXPECT_EQ(text.substr(36 * 3, 6), "53 45 ");
    EXPECT_EQ(text.back(), ' ');
}

TEST_F(PdDetailDualPort, PortsDiagnosticsAndShieldCounterOfTheRecord) {
    const char* const p = "Drive /c0/e252/s0 Policies/Settings";
    const std::vector<DetailValue> values = {
        {8, {kDetail8, kState8, "Shield Counter"}, "3"},
        {8, {kDetail8, p, "Successful diagnostics completion on"}, "6-15-2012  10:5:7\n"},
        // Without more than eight phys the ports byte is a bitmap: 0x54 is ports 2, 4 and 6.
        {8, {kDetail8, p, "Connected Port Number"}, "2 4 6 "},
    };
    expectValues(values);

    PhysicalDevice* pd = drive(8);
    ASSERT_NE(pd, nullptr);
    json::Object out;
    ASSERT_EQ(pd->addDetailedInfo(out), 0);
    const json::Object* detail = probe::object(out.Find(kDetail8)->element);
    const json::Array* ports = probe::array(*probe::object(detail->Find(p)->element), "Port Information");
    ASSERT_NE(ports, nullptr);
    std::vector<std::string> shown;
    for (json::Array::const_iterator it = ports->Begin(); it != ports->End(); ++it) {
        const json::Object* port = probe::object(*it);
        shown.push_back(probe::member(*port, "Port") + " " + probe::member(*port, "Status") + " " +
                        probe::member(*port, "Linkspeed") + " " + probe::member(*port, "SAS address"));
    }
    // Path 0 is passive at the passive speed; path 1 is active at the link speed.
    EXPECT_EQ(shown, (std::vector<std::string>{"0 Passive 12.0Gb/s 0x5000000000000008",
                                               "1 Active 6.0Gb/s 0x5000000000001122"}));
}

TEST_F(PdDetail, MoreThanEightPhysAndEmulatedSectors) {
    testsupport::Json state = sim.readState();
    state["controllers"][0]["info"] = {{"adapterOps", "0x10740500"}, {"caps1958", 2}};
    sim.writeState(state);
    PhysicalDevice* pd = drive(8);
    ASSERT_NE(pd, nullptr);
    json::Object out;
    ASSERT_EQ(pd->addDetailedInfo(out), 0);
    // Only the first SAS address is set: path 0 only, from the low four bits of the ports byte.
    EXPECT_EQ(at(out, {kDetail8, kPolicies8, "Connected Port Number"}), "1(path0) ");
    EXPECT_EQ(at(out, {kDetail8, kDevice8, "Sector Size"}), "<absent>");
    EXPECT_EQ(at(out, {kDetail8, kDevice8, "Logical Sector Size"}), "4 KB");
    EXPECT_EQ(at(out, {kDetail8, kDevice8, "Physical Sector Size"}), "4 KB");
    // 512-byte logical sectors, eight to a physical one.
    pd = drive(9);
    ASSERT_NE(pd, nullptr);
    json::Object sata;
    ASSERT_EQ(pd->addDetailedInfo(sata), 0);
    const std::vector<std::string> section = {"Drive /c0/s4 - Detailed Information",
                                              "Drive /c0/s4 Device attributes"};
    EXPECT_EQ(at(sata, {section[0], section[1], "Logical Sector Size"}), "512B");
    EXPECT_EQ(at(sata, {section[0], section[1], "Physical Sector Size"}), "4 KB");
}

class PdDetailUnreadable : public PdDetail {
protected:
    PdDetailUnreadable()
        : PdDetail(R"({"opcode": "0x02020000", "mbox": {"0": 9}, "repeat": -1, "status": 12})") {}
};

TEST_F(PdDetailUnreadable, FailedRecordReadAddsNothing) {
    PhysicalDevice* pd = drive(9);
    ASSERT_NE(pd, nullptr);
    json::Object out;
    EXPECT_EQ(pd->addDetailedInfo(out), 12);
    EXPECT_TRUE(out.Empty());
}

TEST_F(PdDetail, KeyIdOfTheDrive) {
    struct Case {
        u16 drive;
        const char* faults;
        int status;
        const char* keyId;
    } cases[] = {
        {8, "", 0, "key-of-8"},
        {9, "", 0, ""}, // no key id: the empty text
        {8, R"({"opcode": "0x01150301", "mbox": {"0": 8}, "status": 7})", 7, "before"},
    };
    // Key ids are answered by a controller with drive security.
    const std::string secured = std::string(kMachine) + R"(, "info": {"adapterOps": "0x14700500"})";
    for (const Case& c : cases) {
        testsupport::SimMachine machine(secured, c.faults);
        ASSERT_NE(machine.rm(), nullptr);
        ASSERT_EQ(machine.rm()->refresh(), 0);
        PhysicalDevice* pd = machine.rm()->getPd(c.drive);
        ASSERT_NE(pd, nullptr);
        std::string keyId = "before";
        EXPECT_EQ(pd->getKeyId(&keyId), c.status) << c.drive << c.faults;
        EXPECT_EQ(keyId, c.status == 0 ? std::string(c.keyId) : std::string("before")) << c.drive;
        EXPECT_EQ(machine.count(kOpKeyIdRead), 1);
    }
}

} // namespace
