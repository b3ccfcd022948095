// AddVDCp::setSsdCaching on the default machine with an SSD cache drive (target 2 on drives 18 and 19,
// associated with 0): every refusal's code and text with no association written, and the record a
// change writes.
#include "CpMgmt/ObjectSyntaxMachine.h"

#include <functional>

#include "CpMgmt/CmdPro/config/AddVDCp.h"
#include "fwdata/ZedData.h"
#include "wire/FwOpcodes.h"

namespace cpmgmttest {
namespace {

using testsupport::Json;

// Fixture for the SSD caching cases. useFixture() restores the stored state, machine() adds the
// cache drive to it and refreshes the manager, and run() issues the command on that configuration.
// The order matters: machine() appends to the arrays and drives it finds, so a second call without
// useFixture() in between would add the cache drive twice.
class SsdCaching : public ObjectSyntaxMachineTest {
protected:
    // The machine as the case wants it, then a fresh configuration.
    void machine(const std::function<void(Json& ctrl)>& edit) {
        Json doc = readState();
        Json& ctrl = doc["controllers"][0];
        // These three values let an association through. The refusal cases each set one back to 0
        // to reach the check that depends on it.
        ctrl["info"]["maxSscSize"] = 512;
        ctrl["info"]["currentSscSize"] = 10;
        ctrl["info"]["sscCaps"] = 1;
        ctrl["arrays"].push_back(Json::parse(R"({"ref": 2, "size": 1048576, "drives": [18, 19]})"));
        // Appended third, so the cases reach the cache drive as vds[2]. Its association list holds
        // 0, which makes target 0 the enabled drive and target 1 the one still to be added.
        ctrl["vds"].push_back(Json::parse(
            R"({"targetId": 2, "name": "Cache", "raidLevel": 1, "ssdCache": true, "associations": [0],
                "spans": [{"array": 2, "start": 0, "blocks": 1048576}]})"));
        // Runs last, so a case can undo anything set up above before the state is written.
        edit(ctrl);
        writeState(doc);
        // The manager still holds the configuration it read earlier; without a refresh the edits
        // would not show. A failed ASSERT leaves machine() but not the test that called it.
        ASSERT_EQ(manager->refresh(), 0);
        // Drops the packets of the refresh, so the later checks see what the command itself sent.
        clearTrace();
    }
    int run(u8 target, u8 enable) {
        AddVDCp cp;
        return cp.setSsdCaching(target, enable, unit);
    }
};

// Each case breaks one condition and expects the command to stop before the write. A refusal by
// the command gives -1, whereas the last case is a read the firmware fails.
TEST_F(SsdCaching, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        u8 target;
        u8 enable;
        int status;
        // An empty text means the message is not compared.
        const char* text;
    };
    auto same = [](Json&) {};
    const std::vector<Case> cases = {
        {"no SSD caching", [](Json& c) { c["info"]["maxSscSize"] = 0; }, 1, 1, -1, "Controller has no SSC support"},
        {"no manual association", [](Json& c) { c["info"]["sscCaps"] = 0; }, 1, 1, -1,
         "Controller doesn't support manual SSC Association"},
        {"no SSD cache drive", [](Json& c) { c["vds"].erase(2); }, 1, 1, -1, "Cannot Find any SSCD VD"},
        {"no SSD cache in use", [](Json& c) { c["info"]["currentSscSize"] = 0; }, 1, 1, -1,
         "Could not associate VD to cache pool"},
        {"unknown target", same, 9, 1, -1, "Not a valid VD target ID"},
        {"already associated", same, 0, 1, -1, "SSD Caching is already enabled"},
        {"not associated", same, 1, 0, -1, "SSD Caching is not enabled for this VD"},
        {"empty association", [](Json& c) { c["vds"][2]["associations"] = Json::array(); }, 1, 0, -1,
         "SSD Caching is not enabled for this VD"},
        {"the cache itself", same, 2, 1, -1, "VD is part of Cache pool"},
        {"association read fails", same, 1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("default-machine.json");
        machine(c.edit);
        // Expected status 1 doubles as the switch for the fault. It is installed after machine(),
        // so the refresh there is not hit. The firmware answers 3, yet the command reports 1.
        if (c.status == 1) {
            mergePatch({{"faults", Json::parse(R"([{"opcode": "0x03100200", "status": 3}])")}});
        }
        // Code and text are static and outlive a command; left alone, a case could pass on what
        // the previous one set.
        ObCliRootCp::statusCode = 0;
        ObCliRootCp::statusText.clear();
        EXPECT_EQ(run(c.target, c.enable), c.status);
        EXPECT_EQ(int(ObCliRootCp::statusCode), c.status);
        if (*c.text) {
            EXPECT_EQ(ObCliRootCp::statusText, c.text);
        }
        // fields() gives one entry per traced packet of the opcode, so an empty result means no
        // association record was sent.
        EXPECT_TRUE(fields(kOpLdAssocListWrite, "len").empty());
    }
}

// The command sends the full new list, not the difference. Enabling 1 beside the existing 0 gives
// two ids and 24 bytes; disabling 0 leaves none and 12 bytes.
TEST_F(SsdCaching, ChangesWriteTheWholeRecord) {
    struct Case {
        const char* name;
        u8 target;
        u8 enable;
        const char* length;
    };
    const Case cases[] = {
        {"added to one", 1, 1, "24"},
        {"the only one removed: the header, count 0", 0, 0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("default-machine.json");
        machine([](Json&) {});
        EXPECT_EQ(run(c.target, c.enable), 0);
        EXPECT_EQ(fields(kOpLdAssocListWrite, "len"), std::vector<std::string>{c.length});
        // The mailbox is traced as hex text, two characters a byte, so this pins the first byte to
        // FF for both an addition and a removal.
        EXPECT_EQ(fields(kOpLdAssocListWrite, "mbox").at(0).substr(0, 2), "FF");
    }
}

// A failed write hands the firmware's 12 back unchanged, unlike the failed association read above,
// which becomes 1. The text is searched for rather than compared whole.
TEST_F(SsdCaching, FailedWriteKeepsItsCodeAndText) {
    useFixture("default-machine.json");
    machine([](Json&) {});
    mergePatch({{"faults", Json::parse(R"([{"opcode": "0x03100100", "status": 12}])")}});
    EXPECT_EQ(run(0, 0), 12);
    EXPECT_NE(ObCliRootCp::statusText.find("Could not disassociate VD from cache pool"), std::string::npos);
}

// The association record as the write sends it.
std::vector<u8> recordBytes(const std::vector<u8>& ids) {
    // The record is built as 32-bit words and read here as bytes, so the positions tested below
    // assume a little-endian host. The result is a copy because the words end with this function.
    const std::vector<u32> words = associationRecord(ids);
    const u8* bytes = reinterpret_cast<const u8*>(words.data());
    return std::vector<u8>(bytes, bytes + words.size() * 4);
}

// Byte 0 holds the total length, byte 4 the count, and the ids start at byte 11. An empty list
// still gives a 12-byte record. With 3 and 5, the first id takes byte 11, the second byte 12, and
// the length becomes 24.
TEST(AssociationRecord, LengthCountAndIds) {
    EXPECT_EQ(recordBytes({}), std::vector<u8>({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<u8> two = recordBytes({3, 5});
    ASSERT_EQ(two.size(), 24u);
    EXPECT_EQ(two[0], 24);
    EXPECT_EQ(two[4], 2);
    EXPECT_EQ(two[11], 3);
    EXPECT_EQ(two[12], 5);
    EXPECT_EQ(two[23], 0);
}

} // namespace
} // namespace cpmgmttest

namespace cpmgmttest {
namespace {

// The strip exponent and its error: KiB to blocks as 16 bits, halved while even.
TEST_F(ObjectSyntaxMachineTest, AddVdStripExponents) {
    struct Case {
        const char* strip;
        u16 sector;
        u8 exponent;
        u32 error;
    };
    // 64 KiB are 128 sectors of 512 bytes, or 2 to the 7th, but 16 sectors of 4096, or 2 to the
    // 4th. In the error cases the exponent is the number of halvings done before the stop.
    const Case cases[] = {
        {"64", 512, 7, 0},   {"64", 4096, 4, 0}, {"8", 512, 4, 0},  {"1024", 512, 11, 0},
        {"48", 512, 5, 3},   // 96 blocks: five halvings, then odd
        {"32768", 512, 0, 3}, // 0 blocks in 16 bits: an error, not an endless loop
        {"1", 4096, 0, 3},   // smaller than one sector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strip) + " on " + std::to_string(c.sector));
        // The command's list holds pointers to these entries, so both lists are emptied once they
        // are deleted. Otherwise the next case would follow dangling pointers.
        for (KeyValue* entry : entries) {
            delete entry;
        }
        entries.clear();
        command.getObjectList()->clear();
        add(TOKEN_RAID_TYPE, "0");
        add(TOKEN_STRPSZ, c.strip);
        AddVDCp cp;
        u8 exponent = 0;
        // Parsing covers the 512-byte cases; other sector sizes are passed in directly. Both calls
        // return 0 even for a bad strip size, so the error has to be asked for with
        // getStripError().
        if (c.sector == 512) {
            ASSERT_EQ(cp.parseOptions(&command), 0);
            exponent = cp.getStripExponent();
        } else {
            ASSERT_EQ(cp.setStripForSectorSize(&command, &exponent, c.sector), 0);
        }
        EXPECT_EQ(exponent, c.exponent);
        EXPECT_EQ(cp.getStripError(), c.error);
    }
}

} // namespace
} // namespace cpmgmttest
