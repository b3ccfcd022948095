// The enclosure status reader: the pages it asks for, how the configuration page places each element in
// the status page (slot kinds, repeated types, the record capacities, headers and elements past the bytes
// read) and how its failures are told apart.
#include <string>
#include <vector>

#include "fwdata/enclosures/EnclStatus.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::Json;
using testsupport::SimMachine;

namespace {

constexpr u16 kEnclosure = 252;

// The pass-through CDBs sent to a target since the trace was cleared.
std::vector<std::string> cdbsTo(SimMachine& m, u16 target) {
    std::vector<std::string> sent;
    for (auto& line : m.trace()) {
        if (line["pkt"] == "6/0" && line["tgt"] == std::to_string(target)) {
            sent.push_back(line["cdb"]);
        }
    }
    return sent;
}

Json sesType(int type, int count, const std::string& element = "01000000") {
    return Json{{"type", type}, {"elements", std::vector<std::string>(size_t(count), element)}};
}

// The default machine with the enclosure's elements replaced.
void setSes(SimMachine& m, const Json& ses, int deviceId = kEnclosure) {
    Json doc = m.readState();
    doc["controllers"][0]["enclosures"][0]["ses"] = ses;
    doc["controllers"][0]["enclosures"][0]["deviceId"] = deviceId;
    m.writeState(doc);
    m.clearTrace();
}

TEST(EnclStatus, PagesAskedAndTheDefaultElements) {
    SimMachine m(SimMachine::DefaultMachine{}, "");
    EnclStatusRecord basic;
    SesReadReport report;
    ASSERT_EQ(readEnclStatus(m.controller(), kEnclosure, &basic, &report), 0);
    EXPECT_EQ(cdbsTo(m, kEnclosure), (std::vector<std::string>{"1C010103F000", "1C0102040000"}));
    const u32 counts[kGroupCount] = {12, 2, 3, 2, 1, 1};
    for (u8 g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(basic.counts[g], counts[g]) << int(g);
    }
    ASSERT_NE(basic.element(kGroupTempSensors, 1), nullptr);
    EXPECT_EQ(basic.element(kGroupTempSensors, 1)->bytes[2], 50);
    EXPECT_EQ(basic.element(kGroupSlots, 11)->code, 1u);
    EXPECT_EQ(basic.element(kGroupSlots, 12), nullptr);
    EXPECT_FALSE(report.bothSlotKinds);

    m.clearTrace();
    EnclStatusExRecord extended;
    ASSERT_EQ(readEnclStatusEx(m.controller(), kEnclosure, &extended, &report), 0);
    EXPECT_EQ(cdbsTo(m, kEnclosure), (std::vector<std::string>{"1C010103F000", "1C0102080000"}));
    EXPECT_EQ(extended.count(kSesVoltage), 2);
    ASSERT_NE(extended.element(kSesVoltage, 1), nullptr);
    EXPECT_EQ(extended.element(kSesVoltage, 1)->bytes[2] << 8 | extended.element(kSesVoltage, 1)->bytes[3], 1200);
    EXPECT_EQ(extended.element(kSesEnclosure, 0)->code, 1u);
    EXPECT_TRUE(report.unlocated.empty());
}

struct LayoutCase {
    const char* name;
    Json ses;
    u32 slots;              // basic record slot count
    std::string slotCodes;  // status codes of the basic record's slot entries, one digit each
    u32 powerSupplies;
    std::string psCodes;    // of the basic record's power-supply entries
    bool bothSlotKinds;
    std::string voltageCodes;                      // of the extended record's voltage entries
    std::vector<std::pair<u8, u8>> unlocated;      // extended read
};

TEST(EnclStatus, ElementLayouts) {
    const Json wide = sesType(0x80, 255);
    const LayoutCase cases[] = {
        {"device slots after array-device slots decide", Json::array({sesType(23, 3), sesType(1, 2, "05000000")}),
         2, "55", 0, "", true, "", {}},
        // Past its own elements a device-slot index still yields an offset: slot 2 reads the next
        // header's overall element.
        {"array-device slots after device slots set the count; device slots still decide their entries",
         Json::array({sesType(1, 2, "05000000"), sesType(23, 3, "02000000")}), 3, "550", 0, "", true, "", {}},
        {"a repeated type: the last header counts, the first places",
         Json::array({sesType(2, 1, "02000000"), sesType(3, 1), sesType(2, 3, "04000000")}), 0, "", 3, "201",
         false, "", {}},
        // The last power supply has no room in the record at all.
        {"125 basic elements: counts kept, entries zero", Json::array({sesType(23, 120), sesType(2, 5)}), 120,
         std::string(120, '0'), 5, "0000-", false, "", {}},
        {"240 elements: the extended entries stay zero", Json::array({sesType(23, 100), sesType(24, 138), sesType(18, 2)}),
         100, std::string(100, '1'), 0, "", false, "00", {}},
        {"239 elements fit", Json::array({sesType(23, 100), sesType(24, 137), sesType(18, 2, "03000000")}), 100,
         std::string(100, '1'), 0, "", false, "33", {}},
        {"elements past the status bytes end their type",
         Json::array({sesType(2, 1), wide, wide, sesType(18, 1), sesType(3, 2)}), 0, "", 1, "1", false, "0",
         {{kSesCooling, 0}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine m(SimMachine::DefaultMachine{}, "");
        setSes(m, c.ses);
        EnclStatusRecord basic;
        SesReadReport report;
        ASSERT_EQ(readEnclStatus(m.controller(), kEnclosure, &basic, &report), 0);
        EXPECT_EQ(basic.counts[kGroupSlots], c.slots);
        EXPECT_EQ(basic.counts[kGroupPowerSupplies], c.powerSupplies);
        EXPECT_EQ(report.bothSlotKinds, c.bothSlotKinds);
        std::string slotCodes, psCodes;
        for (u32 i = 0; i < c.slots; ++i) {
            const SesElement* e = basic.element(kGroupSlots, i);
            slotCodes += e ? char('0' + e->code) : '-';
        }
        for (u32 i = 0; i < c.powerSupplies; ++i) {
            const SesElement* e = basic.element(kGroupPowerSupplies, i);
            psCodes += e ? char('0' + e->code) : '-';
        }
        EXPECT_EQ(slotCodes, c.slotCodes);
        EXPECT_EQ(psCodes, c.psCodes);
        EnclStatusExRecord extended;
        ASSERT_EQ(readEnclStatusEx(m.controller(), kEnclosure, &extended, &report), 0);
        std::string voltageCodes;
        for (u32 i = 0; i < extended.count(kSesVoltage); ++i) {
            const SesElement* e = extended.element(kSesVoltage, i);
            voltageCodes += e ? char('0' + e->code) : '-';
        }
        EXPECT_EQ(voltageCodes, c.voltageCodes);
        EXPECT_EQ(report.unlocated, c.unlocated);
    }
}

// The configuration page patched on its way back.
std::string configPatch(const std::string& patches) {
    return "{\"type\": 6, \"command\": 0, \"opcode\": 28, \"target\": 252, \"nth\": 1, \"repeat\": -1, \"patch\": [" +
           patches + "]}";
}

TEST(EnclStatus, ConfigurationPagesThatLocateNothing) {
    struct Case {
        const char* name;
        std::string patches;
        u32 slots; // counted from the headers the walk reads
    };
    const Case cases[] = {
        // Another page code: the counts stay, no element is located.
        {"page code 0x41", "{\"offset\": 0, \"value\": 65}", 12},
        // Headers said to run past the bytes read: the walk stops at the end of the page.
        {"255 headers after a 255-byte descriptor", "{\"offset\": 10, \"value\": 255}, {\"offset\": 11, \"value\": 255}",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine m(SimMachine::DefaultMachine{}, configPatch(c.patches));
        EnclStatusRecord basic;
        SesReadReport report;
        ASSERT_EQ(readEnclStatus(m.controller(), kEnclosure, &basic, &report), 0);
        EXPECT_EQ(basic.counts[kGroupSlots], c.slots);
        for (u32 i = 0; i < c.slots; ++i) {
            EXPECT_EQ(basic.element(kGroupSlots, i)->code, 0u);
        }
        EnclStatusExRecord extended;
        ASSERT_EQ(readEnclStatusEx(m.controller(), kEnclosure, &extended, &report), 0);
        if (c.slots != 0) {
            // Each told type ends at its first element.
            EXPECT_EQ(report.unlocated, (std::vector<std::pair<u8, u8>>{
                                            {kSesPowerSupply, 0}, {kSesCooling, 0}, {kSesTemperature, 0}, {kSesEnclosure, 0}}));
        }
    }
}

TEST(EnclStatus, FailuresAreToldApart) {
    struct Case {
        const char* name;
        std::string fault;
        int deviceId;
        int status;
        SesReadReport::Failure failure;
        u8 page;
        size_t sent;
    };
    const std::string scsi = "{\"type\": 6, \"command\": 0, \"opcode\": 28, \"repeat\": -1, \"status\": 45, \"nth\": ";
    const Case cases[] = {
        {"configuration page", scsi + "1}", kEnclosure, 45, SesReadReport::ConfigPage, 1, 1},
        {"status page", scsi + "2}", kEnclosure, 45, SesReadReport::StatusPage, 2, 2},
        // The pass-through target is one byte: nothing is sent for device 300.
        {"device id above 255", "", 300, -1, SesReadReport::ConfigPage, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimMachine m(SimMachine::DefaultMachine{}, c.fault);
        if (c.deviceId != kEnclosure) {
            Json doc = m.readState();
            doc["controllers"][0]["enclosures"][0]["deviceId"] = c.deviceId;
            m.writeState(doc);
        }
        m.clearTrace();
        EnclStatusRecord basic;
        SesReadReport report;
        EXPECT_EQ(readEnclStatus(m.controller(), u16(c.deviceId), &basic, &report), c.status);
        EXPECT_EQ(report.failure, c.failure);
        EXPECT_EQ(report.page, c.page);
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(basic.counts[kGroupSlots], c.page == 2 ? 12u : 0u);
        size_t sent = cdbsTo(m, u16(c.deviceId)).size();
        if (c.deviceId > 0xFF) {
            sent += cdbsTo(m, u16(c.deviceId & 0xFF)).size();
        }
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(EnclStatus, AFailedPageIsNotCopied) {
    SimMachine m(SimMachine::DefaultMachine{},
                 "{\"type\": 6, \"command\": 0, \"opcode\": 28, \"repeat\": -1, \"status\": 45, "
                 "\"patch\": [{\"offset\": 0, \"value\": 90}]}");
    std::vector<u8> out(16, 0xA5);
    EXPECT_EQ(readSesPage(m.controller(), kEnclosure, kSesPageConfiguration, 8, out.data()), 45);
    EXPECT_EQ(out[0], 0xA5);
}

} // namespace
