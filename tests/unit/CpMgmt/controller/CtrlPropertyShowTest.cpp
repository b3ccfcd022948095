// The controller property show: its word table against the object keywords, how values are written, and
// the rows of a show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/controller/CtrlPropertyShow.h"
#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "CpMgmt/ObjectSyntaxMachine.h"
#include "cmdline/Keywords.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "support/JsonProbe.h"

namespace {

// "name=value|..." of a row in member order.
std::string flat(const json::UnknownElement& element) {
    // An element that is no object gives a marker text, so a wrong row shows up as a readable
    // mismatch instead of a null access.
    const json::Object* row = probe::object(element);
    if (row == nullptr) {
        return "<not an object>";
    }
    std::string out;
    for (json::Object::iterator it = row->Begin(); it != row->End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name + "=" + probe::text(it->element);
    }
    return out;
}

// The token of an object-syntax word that may stand anywhere; 0 when there is none.
u16 objectWordToken(const std::string& word) {
    const KeywordTable& table = objectKeywordTable();
    for (u32 i = 0; i < table.count; ++i) {
        // The comparison is case-sensitive and the first match wins. Rows tied to another context
        // are passed over, since the same word may stand there with a different token.
        if (table.rows[i].context == CONTEXT_ANY && word == table.rows[i].word) {
            return table.rows[i].token;
        }
    }
    return 0;
}

// The rows of the word table for a token, in table order.
std::vector<const CtrlPropShowRow*> rowsOf(u16 token) {
    u32 count = 0;
    const CtrlPropShowRow* rows = ctrlPropShowRows(&count);
    std::vector<const CtrlPropShowRow*> out;
    for (u32 i = 0; i < count; ++i) {
        if (rows[i].token == token) {
            // Pointers into the table itself, not copies.
            out.push_back(&rows[i]);
        }
    }
    return out;
}

} // namespace

// Every word of the show reaches the rows with its label; a wrong token in either table loses the word.
TEST(CtrlPropertyShowTable, EveryWordReachesItsRows) {
    struct Case {
        const char* word;
        const char* firstLabel;
        // BIOS is the one word here with three rows. Several words may share a token's row:
        // RECONRATE and MIGRATERATE both lead to "ReconRate", HDL and HUSHDIAL both to "HDL".
        size_t rows;
    } cases[] = {
        {"DIRECTPDMAPPING", "Directpdmapping", 1},
        {"REBUILDRATE", "Rebuildrate", 1},
        {"PRRATE", "Patrol Read Rate", 1},
        {"BGIRATE", "BGI Rate", 1},
        {"CCRATE", "CC Rate", 1},
        {"RECONRATE", "ReconRate", 1},
        {"MIGRATERATE", "ReconRate", 1},
        {"SPINUPDRIVECOUNT", "Spin Up Drive Count", 1},
        {"SPINUPDELAY", "Spin Up Delay", 1},
        {"CLUSTERENABLE", "Cluster Enable", 1},
        {"CACHEFLUSH", "Cache Flush", 1},
        {"ECCBUCKETSIZE", "EccBucketSize", 1},
        {"ECCBUCKETLEAKRATE", "EccBucketLeakRate", 1},
        {"ABORTCCONERROR", "AbortCCOnError", 1},
        {"BOOTWITHPINNEDCACHE", "Boot With Pinned Cache", 1},
        {"TIME", "Time", 1},
        {"LOADBALANCEMODE", "Load Balance", 1},
        {"USEFDEONLYENCRYPT", "Use FDE Only Encrypt", 1},
        {"ENABLEEGHSP", "EmergencyGHS", 1},
        {"ENABLEEUG", "EmergencyUG", 1},
        {"PREVENTPIIMPORT", "PreventPIImport", 1},
        {"AUTOREBUILD", "AutoRebuild", 1},
        {"SMARTPOLLINTERVAL", "SmartPollInterval", 1},
        {"OCR", "Online Controller Reset Rate", 1},
        {"JBOD", "JBOD", 1},
        {"CACHEBYPASS", "Cache By Pass", 1},
        {"PRCORRECTUNCONFIGUREDAREAS", "PR Correct Configured Areas", 1},
        {"NCQ", "NCQ", 1},
        {"MAINTAINPDFAILHISTORY", "maintainPdFailHistory", 1},
        {"RESTOREHOTSPARE", "restoreHotSpareOnInsertion", 1},
        {"BATTERYWARNING", "BatteryWarning", 1},
        {"CACHEFLUSHINT", "Cache Flush Interval", 1},
        {"COERCION", "Coercion Mode", 1},
        {"ACTIVITYFORLOCATE", "Use Disk Activity For Locate", 1},
        {"ALARM", "Alarm", 1},
        {"EXPOSEENCLDEVICE", "ExposeEnclDevice", 1},
        {"FOREIGNAUTOIMPORT", "ForeignAutoImport", 1},
        {"BADBLOCKS", "Bad Block Count", 1},
        {"PI", "PI", 1},
        {"ENABLEESMARTER", "EmergencySmarter", 1},
        {"PERFMODE", "Perf Mode", 1},
        {"BACKPLANE", "BackPlaneState", 1},
        {"KEYID", "KeyID", 1},
        {"MEMSCRUBPATTERNS", "MemScrubPattern", 1},
        {"COPYBACK", "Copy Back", 1},
        {"BIOS", "Basic Input/Output System (BIOS)", 3},
        {"BOOTDRIVE", "BootDrive", 1},
        {"CC", "CC", 1},
        {"CONSISTENCYCHECK", "CC", 1},
        {"PATROLREAD", "PR", 1},
        {"PR", "PR", 1},
        {"HDL", "HDL", 1},
        {"HUSHDIAL", "HDL", 1},
    };
    // Goes the way a command does, from word to token to rows, so the keyword table and the show
    // table are checked against each other.
    for (const Case& c : cases) {
        u16 token = objectWordToken(c.word);
        ASSERT_NE(token, 0) << c.word;
        std::vector<const CtrlPropShowRow*> rows = rowsOf(token);
        // Has to be an ASSERT: rows[0] below would read an empty vector if the token had no row.
        ASSERT_EQ(rows.size(), c.rows) << c.word;
        EXPECT_STREQ(rows[0]->label, c.firstLabel) << c.word;
    }
}

// A getter row reads and words its value; a word with rows of its own reads nothing through the table.
TEST(CtrlPropertyShowTable, RowsAreComplete) {
    u32 count = 0;
    const CtrlPropShowRow* rows = ctrlPropShowRows(&count);
    // An empty table would otherwise pass the loop without a single check.
    ASSERT_GT(count, 0u);
    for (u32 i = 0; i < count; ++i) {
        const CtrlPropShowRow& row = rows[i];
        // Comparing the two conditions for equality demands exactly one of them: a getter, or a
        // special kind that adds its own rows.
        EXPECT_EQ(row.read == nullptr, row.special != PropSpecial::None) << row.label;
        // A row that depends on a capability needs a text for controllers lacking it, and a row
        // without such a dependency must not carry one.
        EXPECT_EQ(row.support != CtrlCapability::NONE, row.unsupportedText != nullptr) << row.label;
        if (row.read != nullptr) {
            EXPECT_NE(std::string(row.failureText), "") << row.label;
        }
    }
}

// The disable flags show "ON" for 0, like NCQ; auto rebuild shows "OFF" for 1.
TEST(CtrlPropertyShowTable, Polarity) {
    // Values beyond 0 and 1 show which number a format tests for. Load balance is "ON" for 0
    // alone, so 2 gives "OFF"; auto rebuild is "OFF" for 1 alone, so 2 gives "ON". JBOD shows
    // "OFF" for 2, while the emergency spare flag shows "ON" for it.
    struct Case {
        const char* word;
        u32 value;
        const char* shown;
    } cases[] = {
        {"BATTERYWARNING", 0, "ON"},
        {"BATTERYWARNING", 1, "OFF"},
        {"LOADBALANCEMODE", 0, "ON"},
        {"LOADBALANCEMODE", 2, "OFF"},
        {"OCR", 0, "ON"},
        {"OCR", 1, "OFF"},
        {"NCQ", 0, "ON"},
        {"NCQ", 1, "OFF"},
        {"AUTOREBUILD", 1, "OFF"},
        {"AUTOREBUILD", 0, "ON"},
        {"AUTOREBUILD", 2, "ON"},
        {"JBOD", 1, "ON"},
        {"JBOD", 2, "OFF"},
        {"ENABLEEGHSP", 2, "ON"},
        {"CACHEFLUSH", 1, "Enabled"},
        {"CACHEFLUSH", 0, "Disabled"},
        {"PI", 3, "ON"},
        {"PI", 0, "OFF"},
    };
    for (const Case& c : cases) {
        std::vector<const CtrlPropShowRow*> rows = rowsOf(objectWordToken(c.word));
        ASSERT_EQ(rows.size(), 1u) << c.word;
        EXPECT_EQ(formatPropValue(rows[0]->format, c.value), c.shown) << c.word << " " << c.value;
    }
}

// Pins the exact text per format, including the trailing blank of NumberBlank. Values outside the
// known range fall back: coercion 7 reads like 1, "128MB", and alarm 200 reads "UNKNOWN".
TEST(CtrlPropertyShowFormat, Values) {
    struct Case {
        PropFormat format;
        u32 value;
        const char* shown;
    } cases[] = {
        {PropFormat::Percent, 30, "30%"},
        {PropFormat::Sec, 300, "300 sec"},
        {PropFormat::Min, 5, "5 min"},
        {PropFormat::Seconds, 2, "2 second(s)"},
        {PropFormat::Minutes, 30, "30 minute(s)"},
        {PropFormat::NumberBlank, 4, "4 "},
        {PropFormat::DisabledWhen1, 1, "Disabled"},
        {PropFormat::DisabledWhen1, 0, "Enabled"},
        {PropFormat::Coercion, 0, "Disabled"},
        {PropFormat::Coercion, 1, "128MB"},
        {PropFormat::Coercion, 2, "1GB"},
        {PropFormat::Coercion, 7, "128MB"},
        {PropFormat::Alarm, 0, "OFF"},
        {PropFormat::Alarm, 1, "ON"},
        {PropFormat::Alarm, 2, "UNKNOWN"},
        {PropFormat::Alarm, 3, "Missing"},
        {PropFormat::Alarm, 200, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPropValue(c.format, c.value), c.shown) << c.value;
    }
}

// Where each kind of row goes, what fails the command, and texts cut at 99 characters.
TEST(PropertyRowsTest, ListsFailureMarkAndCutting) {
    json::Array ok;
    json::Array bad;
    // The collector writes into both arrays as rows are added and stamps controller number 2 into
    // the full failure rows.
    PropertyRows rows(2, ok, bad);
    // Code 255 makes a row that says Failed, but it goes into the success list and does not mark
    // the command as failed.
    rows.addAmongSuccesses(255, "BackPlaneState", "");
    EXPECT_FALSE(rows.hasFailed());
    rows.add(0, "Alarm", std::string(150, 'a'));
    EXPECT_FALSE(rows.hasFailed());
    // An unmet condition goes to the failure list and sets the mark, yet has the short two-member
    // form without a code.
    rows.addCondition("PI", "Adapter does not support PI");
    EXPECT_TRUE(rows.hasFailed());
    // Code -1 comes out as 1001, because the writer shows a negative v as 1000 - v: 1000 - (-1) =
    // 1001.
    rows.add(u32(-1), "KeyID", std::string(120, 'k'));
    ASSERT_EQ(ok.Size(), 2u);
    ASSERT_EQ(bad.Size(), 2u);
    EXPECT_EQ(flat(ok[0]), "Ctrl=2|Status=Failed|Ctrl_Prop=BackPlaneState|Value=-|ErrMsg=|ErrCd=255");
    EXPECT_EQ(flat(ok[1]), "Ctrl_Prop=Alarm|Value=" + std::string(kPropertyTextMax, 'a'));
    EXPECT_EQ(flat(bad[0]), "Ctrl_Prop=PI|Value=Adapter does not support PI");
    EXPECT_EQ(flat(bad[1]), "Ctrl=2|Status=Failed|Ctrl_Prop=KeyID|Value=-|ErrMsg=" +
                                std::string(kPropertyTextMax, 'k') + "|ErrCd=1001");
}

// Without a configuration manager the power-saving show gives its one failed row.
TEST(PowerSavingShowTest, NoManager) {
    // Calls the power-saving part directly with a null manager. It must return -1 and still leave
    // a row for the user, under property HDL and controller 0.
    ShowCtrlCp show(TOKEN_CPID_CTRL_INFO);
    json::Array ok;
    json::Array bad;
    EXPECT_EQ(show.showPowerSaving(nullptr, ok, bad), -1);
    EXPECT_TRUE(ok.Empty());
    ASSERT_EQ(bad.Size(), 1u);
    EXPECT_EQ(
        flat(bad[0]),
        "Ctrl=0|Status=Failed|Ctrl_Prop=HDL|Value=-|ErrMsg=Failed to get RAID Manager Instance|ErrCd=1001");
}

namespace {

// Adds nothing to the base machine; it gives the tests that run a whole show command their own
// suite name.
class PropertyRoadTest : public cpmgmttest::ObjectSyntaxMachineTest {};

} // namespace

// Only words without rows: no section and success.
TEST_F(PropertyRoadTest, WordsWithoutRowsSucceedWithoutASection) {
    add(TOKEN_OBJ_CONTROLLER, "0");
    // A word the command accepts but the show table has no row for.
    add(TOKEN_SECURITYKEY, "");
    ShowCtrlCp show(TOKEN_CPID_CTRL_INFO);
    EXPECT_EQ(show.process(unit, &command), 0);
    // The section must be absent, not present as an empty array.
    EXPECT_FALSE(probe::has(*sharedResponseData(), "Controller Properties"));
    EXPECT_TRUE(sharedDetailedStatus()->Empty());
}

// Rows follow the words in command order, and a word given twice is shown twice.
TEST_F(PropertyRoadTest, RowsInCommandOrder) {
    add(TOKEN_OBJ_CONTROLLER, "0");
    // NCQ is given twice around the rebuild rate, so a show that sorted by table order or dropped
    // duplicates would fail the comparison below.
    add(TOKEN_MNCQ, "");
    add(TOKEN_REBUILDRATE, "");
    add(TOKEN_MNCQ, "");
    ShowCtrlCp show(TOKEN_CPID_CTRL_INFO);
    EXPECT_EQ(show.process(unit, &command), 0);
    const json::Array* rows = probe::array(*sharedResponseData(), "Controller Properties");
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> shown;
    for (json::Array::iterator it = rows->Begin(); it != rows->End(); ++it) {
        shown.push_back(flat(*it));
    }
    // On the default machine NCQ reads "ON" and the rebuild rate 30.
    EXPECT_EQ(shown, (std::vector<std::string>{"Ctrl_Prop=NCQ|Value=ON", "Ctrl_Prop=Rebuildrate|Value=30%",
                                               "Ctrl_Prop=NCQ|Value=ON"}));
}
