// The battery readings and their texts.
#include <cstring>

#include <gtest/gtest.h>

#include "fwdata/battery/BbuSections.h"
#include "support/JsonProbe.h"

namespace {

// Gives a reading of one type with every byte zero except the type and the three valid flags.
// Tests then set just the fields they look at, and text fields start out empty and terminated.
BbuReading reading(u8 type) {
    BbuReading r;
    std::memset(&r, 0, sizeof r);
    r.status.type = type;
    r.designInfoValid = r.capacityInfoValid = r.propertiesValid = 1;
    r.oemMode = 0;
    return r;
}

// Wraps a type and a status word in an otherwise zero block, so the state text can depend on those
// two alone.
std::string stateText(u8 type, u32 fwStatus) {
    BbuStatusBlock b{};
    b.type = type;
    b.fwStatus = fwStatus;
    return bbu::stateText(BbuStatusReading(b));
}

// Firmware times count seconds from the start of 2000, with 0 kept for no time at all. 2000 is a
// leap year: day 59 is 31 days of January plus 28, hence February 29, and day 366 is the first of
// 2001. With a top byte of 0xFF the rest counts from 9999/01/01, so 3600 reads as one o'clock.
TEST(BbuTexts, FirmwareTime) {
    const u32 day = 86400;
    struct Case {
        u32 time;
        const char* text;
    } cases[] = {
        {0, "None"},
        {1, "2000/01/01  00:00:01"},
        {day, "2000/01/02  00:00:00"},
        {59 * day, "2000/02/29  00:00:00"},
        {60 * day, "2000/03/01  00:00:00"},
        {366 * day, "2001/01/01  00:00:00"},
        {0xFF000000u | 3600, "9999/01/01  01:00:00"},
        {36584u * day, "2100/02/29  00:00:00"},
        {36585u * day, "2100/03/02  00:00:00"},
        {36586u * day, "2100/03/02  00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bbu::formatFirmwareTime(c.time), c.text) << c.time;
    }
}

TEST(BbuTexts, StateBackupModeAndDates) {
    // Types 0 and 7 have no rule for the state, so the text is empty, not Operational.
    EXPECT_EQ(stateText(0, 0), "");
    EXPECT_EQ(stateText(7, 0), "");
    // Type 2 is non operational when bits 0, 10 and 11 are all set. Without bit 0 the value 0xC00
    // still counts as operational.
    EXPECT_EQ(stateText(2, 0xC01), "Non Operational");
    EXPECT_EQ(stateText(2, 0xC00), "Operational");
    EXPECT_EQ(stateText(4, 0x10), "Non Operational");
    EXPECT_EQ(stateText(4, 0x08), "Operational");
    // The text is capped above 48 hours, and 48 itself is still shown as a number.
    EXPECT_EQ(bbu::backupTimeText(49, 0), "48 hours +");
    EXPECT_EQ(bbu::backupTimeText(48, 0), "48 hour(s)");
    // In OEM mode 6 the time does not apply, whereas an unknown mode still prints the hours.
    EXPECT_EQ(bbu::backupTimeText(0, 6), "N/A");
    EXPECT_EQ(bbu::backupTimeText(0, kBbuOemModeUnknown), "0 hour(s)");
    EXPECT_EQ(bbu::modeText(7), "");
    EXPECT_EQ(bbu::modeText(1), "Mode 1 - 12 hours retention @45 degree Centigrade, 5 year Service Life");
    EXPECT_NE(bbu::modeText(6).find("Events \nare available"), std::string::npos);
    // A date packs the day into the low five bits, the month into the next four and the full year
    // above them. The flag picks the order: true puts the year first, false gives day/month, then
    // the year.
    EXPECT_EQ(bbu::designDate(17 | 5 << 5 | 2012 << 9, true), "2012/05/17");
    EXPECT_EQ(bbu::designDate(9 | 3 << 5 | 2011 << 9, false), "09/03, 2011");
}

// Which rows appear, and how their values read, depends on the battery type. The rows array is
// shared by the calls: showStatus fills it and leaves it empty once a section has moved into the
// response.
TEST(BbuSections, StatusRowsByType) {
    BbuReading r = reading(6);
    u8* b = reinterpret_cast<u8*>(&r.status);
    // Two readings share this byte. For type 6 the pack energy is byte 35 times 256 plus byte 32,
    // so 1 * 256 + 16 = 272, and the same 0x10 is also the fully discharged flag.
    b[32] = 0x10;
    b[35] = 0x01;
    r.status.current = -120;
    json::Array rows;
    json::Object response;
    bbu::showStatus(r, rows, response);
    EXPECT_EQ(probe::property(probe::array(response, "GasGaugeStatus"), "Pack Energy"), "272 J");
    EXPECT_EQ(probe::property(probe::array(response, "GasGaugeStatus"), "Fully Discharged"), "Yes");
    // The current is signed, so a discharge keeps its minus sign.
    EXPECT_EQ(probe::property(probe::array(response, "BBU_Info"), "Current"), "-120 mA");
    EXPECT_TRUE(rows.Empty());

    BbuReading t5 = reading(5);
    json::Object r5;
    bbu::showStatus(t5, rows, r5);
    EXPECT_EQ(probe::array(r5, "GasGaugeStatus")->Size(), 9u + 6u + 1u);
    // The probe returns <absent> when there is no such row, which differs from the empty text of a
    // row without a value.
    EXPECT_EQ(probe::property(probe::array(r5, "GasGaugeStatus"), "Remaining Capacity Alarm"), "<absent>");

    BbuReading t2 = reading(2);
    // Both the charging and the discharging bit are set, and charging wins in the text expected
    // below.
    t2.status.fwStatus = (1u << 3) | (1u << 4);
    reinterpret_cast<u8*>(&t2.status)[36] = 3;
    json::Object r2;
    bbu::showStatus(t2, rows, r2);
    EXPECT_EQ(probe::property(probe::array(r2, "GasGaugeStatus"), "Charger System State"), "Unknown");
    EXPECT_EQ(probe::property(probe::array(r2, "BBU_Firmware_Status"), "Charging Status"), "Charging");
    EXPECT_EQ(probe::array(r2, "BBU_Firmware_Status")->Size(), 16u);

    BbuReading t7 = reading(7);
    // Type 7 has no name of its own, so the battery type row falls back to the device name. The
    // seven bytes are copied without a terminator, and the zeroed block supplies it.
    std::memcpy(t7.design.deviceName, "bq27541", 7);
    json::Object r7;
    bbu::showStatus(t7, rows, r7);
    EXPECT_EQ(probe::property(probe::array(r7, "BBU_Info"), "BatteryType"), "bq27541");
    EXPECT_EQ(probe::property(probe::array(r7, "BBU_Info"), "Battery State"), "");
    EXPECT_EQ(probe::array(r7, "GasGaugeStatus")->Size(), 11u);

    BbuReading t0 = reading(0);
    json::Object r0;
    bbu::showStatus(t0, rows, r0);
    // Type 0 adds nothing to the response but leaves one row behind in the shared array.
    EXPECT_TRUE(r0.Empty());
    EXPECT_EQ(rows.Size(), 1u); // the type row waits for the next section to clear it
}

TEST(BbuSections, CapacityDesignProperties) {
    BbuReading r = reading(1);
    // 0xFFFF in the run time to empty is shown as a sentence, while an ordinary value such as 90
    // gets its unit.
    r.capacity.runTimeToEmpty = 0xFFFF;
    r.capacity.averageTimeToEmpty = 90;
    r.capacity.averageTimeToFull = 0;
    r.capacity.remainingTimeAlarm = 10;
    json::Array rows;
    json::Object response;
    bbu::showCapacity(r, rows, response);
    const json::Array* cap = probe::array(response, "BBU_Capacity_Info");
    EXPECT_EQ(probe::property(cap, "Run time to empty"), "Battery is not being charged");
    EXPECT_EQ(probe::property(cap, "Average time to empty"), "90 min");
    EXPECT_EQ(probe::property(cap, "Average Time to full"), "0 min");
    // Labels and values are compared exactly as printed, including spelling and, further down, the
    // trailing blank of the N/A text.
    EXPECT_EQ(probe::property(cap, "Remining Time Alarm"), "10 minutes(s)");
    r.oemMode = 6;
    json::Object oem6;
    bbu::showCapacity(r, rows, oem6);
    // The time to full is still 0. The OEM mode alone turns 0 min into N/A.
    EXPECT_EQ(probe::property(probe::array(oem6, "BBU_Capacity_Info"), "Average Time to full"), "N/A ");

    BbuReading t5 = reading(5);
    t5.capacityInfoValid = 0;
    json::Object empty5;
    bbu::showCapacity(t5, rows, empty5);
    // For type 5 with invalid capacity data the section is still added, with no rows in it.
    ASSERT_NE(probe::array(empty5, "BBU_Capacity_Info"), nullptr);
    EXPECT_TRUE(probe::array(empty5, "BBU_Capacity_Info")->Empty());
    BbuReading t6 = reading(6);
    json::Object three;
    bbu::showCapacity(t6, rows, three);
    EXPECT_EQ(probe::array(three, "BBU_Capacity_Info")->Size(), 3u);

    r.design.packStatConfig = 0x1A2B;
    r.design.manufactureDate = 9 | 3 << 5 | 2011 << 9;
    json::Object design;
    bbu::showDesignInfo(r, rows, design);
    const json::Array* d = probe::array(design, "BBU_Design_Info");
    // The pack configuration is printed as upper-case hexadecimal digits without a prefix.
    EXPECT_EQ(probe::property(d, "Pack Stat Configuration"), "1A2B");
    EXPECT_EQ(probe::property(d, "Date of Manufacture"), "09/03, 2011");
    EXPECT_EQ(probe::property(d, "Module Version"), "<absent>");
    EXPECT_EQ(probe::property(d, "Battery FRU"), "N/A");
    t6.design.manufactureDate = 1;
    std::memcpy(t6.fru.tmmFru, "TMM-01", 6);
    json::Object d6;
    bbu::showDesignInfo(t6, rows, d6);
    EXPECT_EQ(probe::property(probe::array(d6, "BBU_Design_Info"), "tmmFru"), "TMM-01");
    // Invalid design data adds no section at all, unlike the capacity section of type 5 above.
    r.designInfoValid = 0;
    json::Object none;
    bbu::showDesignInfo(r, rows, none);
    EXPECT_TRUE(none.Empty());

    // r still carries OEM mode 6 and the cleared design flag from above, and the properties are
    // shown all the same. The period of 604800 seconds is 7 times 86400, hence 7d.
    r.properties.autoLearnPeriod = 604800;
    r.properties.autoLearnMode = 1;
    r.properties.nextLearnTime = 77;
    json::Object props;
    bbu::showProperties(r, rows, props);
    const json::Array* p = probe::array(props, "BBU_Properties");
    EXPECT_EQ(probe::property(p, "Auto Learn Period"), "7d (604800 seconds)");
    EXPECT_EQ(probe::property(p, "Auto-Learn Mode"), "Disabled");
    // The next learn time reads None with auto-learn disabled, but the raw seconds still follow in
    // brackets.
    EXPECT_EQ(probe::property(p, "Next Learn time"), "None (77 seconds)");
    EXPECT_EQ(probe::property(p, "BBU Mode"), "<absent>");
}

TEST(BbuSections, SummaryRow) {
    BbuStatusBlock s{};
    s.type = 5;
    s.subType = 1;
    s.temperature = 31;
    json::Object row;
    // The design and properties blocks may be null. A type 5 battery with subtype 1 is not named
    // by its type, so without a design block the row has no model, and without properties it has
    // no mode.
    bbu::fillSummaryRow(s, nullptr, nullptr, 0, row);
    EXPECT_FALSE(probe::has(row, "Model"));
    EXPECT_FALSE(probe::has(row, "Mode"));
    EXPECT_EQ(probe::member(row, "Temp"), "31C");
    BbuDesignBlock d{};
    d.manufactureDate = 17 | 5 << 5 | 2012 << 9;
    BbuPropertiesBlock p{};
    p.autoLearnMode = 2;
    // Subtype 1 stays set, yet type 1 is named by its type whatever the subtype is.
    s.type = 1;
    json::Object full;
    bbu::fillSummaryRow(s, &d, &p, 0, full);
    EXPECT_EQ(probe::member(full, "Model"), "Kelvo");
    // The summary row puts the year first, where the design section above prints it last.
    EXPECT_EQ(probe::member(full, "MfgDate"), "2012/05/17");
    EXPECT_EQ(probe::member(full, "Next Learn"), "None");
}

} // namespace
