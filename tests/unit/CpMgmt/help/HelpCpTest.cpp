// The object-syntax help: which rows a help line finds, the exactly-one rule, unavailable rows, the
// composed pages against golden files and the J output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/help/HelpCp.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/ObclTestSupport.h"
#include "cmdline/TokenCodes.h"
#include "core/KarvoManager.h"
#include "core/json/Output.h"
#include "support/SourceRows.h"
#include "support/TestSupport.h"

namespace {

// Follows a typed help line on its way to the printed help: the line is normalised and parsed into
// help tags, HelpCp::findRows matches the tags with the keys of the help table, and the rows found
// are written as text or JSON. A row whose sub-command has no processor is hidden, so the fixture
// fills the empty places of the shared factory with this stub, which does nothing, and empties
// them again. Small tables made by hand test the matching rules, and golden files hold the
// composed texts.
class StubProcessor : public CommandProcessor {
public:
    int process(CpController*, ParsedObject*) override { return 0; }
    static CommandProcessor* make(unsigned short) { return new StubProcessor(); }
};

// The sub-commands that hide help rows while no processor serves them.
const u16 kRowSubCommands[] = {TOKEN_CPID_ADD_VD,         TOKEN_CPID_SHOW_DG, TOKEN_CPID_DEL_VD,
                               TOKEN_CPID_SHOW_FREESPACE, TOKEN_CPID_FOREIGN, TOKEN_CPID_SET_VD_PROPERTY,
                               TOKEN_CPID_VD_EXPANSION};

// Every row available: the sub-commands without a processor get a stub for the test's life.
class HelpTableTest : public testing::Test {
protected:
    // The real processors must be registered first: a stub goes only where a place is still empty,
    // and stubbed remembers just those ids for TearDown.
    void SetUp() override {
        registerObjectSyntaxProcessors();
        CpSubFactory* subs = CpSubFactory::getInstance();
        for (u16 id : kRowSubCommands) {
            if (subs->isEmpty(id)) {
                subs->registerCreator(id, makeFunctor((CpCreator*)nullptr, &StubProcessor::make));
                stubbed.push_back(id);
            }
        }
    }
    void TearDown() override {
        for (u16 id : stubbed) {
            // An empty creator takes the stub out again. The factory is a singleton, so a stub
            // left here would still be there for the next test.
            CpSubFactory::getInstance()->registerCreator(id, CpCreator());
        }
    }

    std::vector<u16> stubbed;
};

// The line as main hands it to the grammar: split into arguments, digits of a help line masked.
std::string normalised(const std::string& typed) {
    std::vector<std::string> words = {"arcocli"};
    std::istringstream in(typed);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    // The pointers lead into the strings of words, so words must not grow or change once this list
    // is being filled.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    std::string line;
    EXPECT_EQ(0, buildCommandLine(int(argv.size()), argv.data(), line));
    return line;
}

// Parses a line as typed, as main does.
obtest::ParseResult parseTyped(const std::string& typed, CmdObject& command) {
    std::string line = normalised(typed);
    obtest::ParseResult parsed = obtest::parseObject(line, command);
    // This is a global; clearing it keeps the masking of this line from reaching the next line
    // parsed.
    maskObjectNumbers = 0;
    return parsed;
}

// The help tags the grammar records for a line as typed.
std::vector<u32> tagsOf(const std::string& line) {
    CmdObject command;
    obtest::ParseResult parsed = parseTyped(line, command);
    // A failed parse is reported but does not stop the helper, so a caller may go on with an
    // incomplete list of tags.
    EXPECT_EQ(0, parsed.status) << line << ": " << parsed.printed;
    std::vector<u32> tags;
    ObjectListView objects(command.getObjectList());
    for (u32 n = 0; n < objects.countObjects(TOKEN_HELP_TAG); ++n) {
        // Each help tag is an object of its own in the command, with the tag as its number.
        tags.push_back(u32(getObjectNumber(objects.getObject(TOKEN_HELP_TAG, n))));
    }
    return tags;
}

std::vector<u32> rowsFound(const std::string& line) {
    // Needs a variable of its own, because findRows can change the tags it is given: when it turns
    // to the detailed page, the list itself becomes a verbose request.
    std::vector<u32> user = tagsOf(line);
    std::vector<u32> rows;
    for (const HelpEntry* row : HelpCp::findRows(user)) {
        rows.push_back(row->row);
    }
    return rows;
}

// The rows must match exactly and in order. An empty list stands for a line that parses without
// error but finds nothing.
struct LineCase {
    const char* line;
    std::vector<u32> rows;
};

TEST_F(HelpTableTest, KeywordListsFindTheirRows) {
    // Numbers and x find the same rows: /c0/e252 and /cx/ex both give 11 and 13. So do short and
    // long words, such as pr and patrolread, and help at the front or the end. More words can also
    // find less: preservedcache alone gives row 185, del preservedcache gives none.
    const LineCase cases[] = {
        {"/c0/e252 show help", {11, 13}},
        {"/cx/ex show help", {11, 13}},
        {"/cx/vx show cc help", {143}},
        {"/c0/v0 show cc help", {143}},
        {"/cx/vx show consistencycheck help", {143}},
        {"/cx/vx preservedcache help", {185}},
        {"/cx/vx del preservedcache help", {}},
        {"/cx/vx del help", {38, 185}},
        {"/cx/vx delete help", {38, 185}},
        {"/cx set patrolread help", {399, 400, 401}},
        {"/cx set pr help", {399, 400, 401}},
        {"/cx flush help", {366}},
        {"/cx flushcache help", {366}},
        {"/cx/bbu flush help", {}},
        {"autoenhancedimport help", {}},
        {"spindownhsp help", {}},
        {"sysinfo show all help", {176}},
        {"systeminfo show help", {2, 3}},
        {"/cx add help", {5, 7, 9}},
        {"/cx/vx add help", {7, 9}},
        {"help /cx show events", {19}},
        {"/cx/dx show verbose help", {40, 42, 44}},
        {"help /cx/dx show verbose", {40, 42, 44}},
        {"/cx/vx expand help", {60}},
        {"/cx/bbu start learn help", {376}},
        {"/cx/ex/sx show securitykey keyid help", {96}},
        {"/cx set soe help", {264}},
        {"/cx show reconrate help", {318}},
        {"/cx/px show all help", {372}},
        {"/cx/phy show all help", {372}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(c.rows, rowsFound(c.line)) << c.line;
    }
}

// The row numbers of the table file's SYNTAX or PAGE lines, read as text, in file order.
std::vector<u32> fileRows(const std::string& kind) {
    std::vector<u32> rows;
    // The kind becomes part of a regular expression whose one group is the row number, which is
    // what r[0] holds.
    for (const std::vector<std::string>& r :
         testsupport::sourceRows("src/help/HelpTable.def", kind + "\\(([0-9]+),.*")) {
        rows.push_back(u32(std::stoul(r[0])));
    }
    return rows;
}

TEST_F(HelpTableTest, HelpAloneListsEverySyntaxRowInOrder) {
    std::vector<u32> rows = rowsFound("help");
    // Must stop the test when it fails, since rows[1] is read below.
    ASSERT_LE(2u, rows.size());
    EXPECT_EQ(1u, rows.front());
    EXPECT_EQ(2u, rows[1]);
    // The expected numbers come from the table's source text and not from the compiled table, so a
    // row that gets lost or out of order on the way is noticed.
    EXPECT_EQ(fileRows("SYNTAX"), rows) << "the SYNTAX rows of src/help/HelpTable.def";
    EXPECT_EQ(fileRows("PAGE").size(), rowsFound("help verbose").size())
        << "the PAGE rows of src/help/HelpTable.def";
    EXPECT_EQ(rowsFound("help verbose"), rowsFound("detailed help"));
}

TEST_F(HelpTableTest, ControllerHelpListsTheControllerRowsOnly) {
    std::vector<u32> rows = rowsFound("/cx help");
    ASSERT_FALSE(rows.empty());
    // The first and last row fix the ends of the list; the loop then looks for one row of each
    // kind of object below the controller.
    EXPECT_EQ(5u, rows.front());
    EXPECT_EQ(416u, rows.back());
    for (u32 other : {11u, 39u, 47u, 61u, 133u, 375u}) { // /ex, /dx, /fx, /sx, /vx and /bbu rows
        EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), other)) << other;
    }
}

TEST(HelpMatchTest, TheAsteriskIsNeverTested) {
    // The fields are the key, the text, the sub-command id and the row number. An id of 0 means
    // that the row does not depend on a processor.
    HelpEntry row{{TOKEN_TAG_CMDSYTX, TOKEN_TAG_SHOW}, "x\n", 0, 1};
    // The asterisk is not in the row's key and still does no harm, and the order of the tags does
    // not matter. The next line shows that the other tags do count.
    EXPECT_TRUE(HelpCp::keyMatches({TOKEN_ASTERIX, TOKEN_TAG_SHOW, TOKEN_TAG_CMDSYTX}, row));
    EXPECT_FALSE(HelpCp::keyMatches({TOKEN_ASTERIX, TOKEN_TAG_SET, TOKEN_TAG_CMDSYTX}, row));
}

// A sub-command id no processor serves.
const u32 kUnservedId = 254;

TEST(HelpMatchTest, ARowWithoutItsProcessorIsNeitherPrintedNorCounted) {
    // The test rests on this id being free. If a processor were registered under it, the second
    // row would be served and the checks below would lose their meaning.
    ASSERT_TRUE(CpSubFactory::getInstance()->isEmpty(kUnservedId));
    const std::vector<HelpEntry> table = {
        {{TOKEN_TAG_CMDSYTX, TOKEN_TAG_SHOW}, "served\n", 0, 1},
        {{TOKEN_TAG_CMDSYTX, TOKEN_TAG_SHOW}, "unserved\n", kUnservedId, 2},
        {{TOKEN_TAG_DETAILED, TOKEN_TAG_SHOW}, "page\n", 0, 3},
    };
    EXPECT_TRUE(HelpCp::isUnavailable(table[1]));
    EXPECT_FALSE(HelpCp::isUnavailable(table[0]));
    // With no tags to look for, the missing processor is what is left to turn the row down.
    EXPECT_FALSE(HelpCp::keyMatches({}, table[1]));
    // One served syntax row: the exactly-one rule leads to the page.
    std::vector<u32> user = {TOKEN_TAG_SHOW, TOKEN_TAG_CMDSYTX};
    // Rows 1 and 2 both carry the tags, but row 2 is unavailable, so the count is one and the
    // search moves on to the detailed rows, where row 3 matches. The list user is changed along
    // the way, which the last check relies on.
    std::vector<const HelpEntry*> rows = HelpCp::findRows(user, table);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(3u, rows[0]->row);
    EXPECT_TRUE(HelpCp::isVerbose(user));
}

TEST(HelpMatchTest, TwoMatchesKeepTheSyntaxRows) {
    const std::vector<HelpEntry> table = {
        {{TOKEN_TAG_CMDSYTX, TOKEN_TAG_SHOW}, "a\n", 0, 1},
        {{TOKEN_TAG_CMDSYTX, TOKEN_TAG_SHOW, TOKEN_ALL}, "b\n", 0, 2},
        {{TOKEN_TAG_DETAILED, TOKEN_TAG_SHOW}, "page\n", 0, 3},
    };
    // Rows 1 and 2 both contain the two tags; the additional TOKEN_ALL in row 2 does not prevent a
    // match. Two matches mean no switch to the page, so both syntax rows come back.
    std::vector<u32> user = {TOKEN_TAG_SHOW, TOKEN_TAG_CMDSYTX};
    EXPECT_FALSE(HelpCp::preferDetailed(user, table));
    EXPECT_FALSE(HelpCp::isVerbose(user));
    EXPECT_EQ(2u, HelpCp::findRows(user, table).size());
}

// Compares with the golden file; ARCO_BLESS=1 rewrites it.
void expectGolden(const std::string& name, const std::string& actual) {
    std::string path = std::string(ARCO_SOURCE_DIR) + "/tests/unit/CpMgmt/help/help-golden/" + name;
    // Only the presence of the variable counts, so ARCO_BLESS=0 rewrites too. The file is written
    // before the comparison and lies in the source tree, so a changed text then passes and the new
    // file has to be looked at by hand.
    if (std::getenv("ARCO_BLESS")) {
        std::ofstream(path, std::ios::binary) << actual;
    }
    EXPECT_EQ(testsupport::readFile(path), actual) << name;
}

const HelpEntry& tableRow(u32 row) {
    // Rows are numbered from 1 without gaps, so row 6 is at index 5. A number outside the table
    // makes at() throw.
    return HelpCp::getHelpTable().at(row - 1);
}

// One page of each layout: plain, no convention, options (and "OPTION:"), the syntax on its own lines
// with the e:s lines, "SYNTAX:" without a blank, the syntax line first, the A/B/C lines without a last
// newline.
TEST(HelpPagesTest, PagesOfEachLayout) {
    for (u32 row : {6u, 10u, 116u, 143u, 176u, 185u, 376u, 400u}) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03u.txt", row);
        // Confirms that position and row number agree; otherwise the golden file would be compared
        // with another row's text. The name is padded to three digits, as in page-006.txt.
        EXPECT_EQ(row, tableRow(row).row);
        expectGolden(name, tableRow(row).text);
    }
}

TEST(HelpPagesTest, EveryPageEndsWithANewlineButOne) {
    for (const HelpEntry& row : HelpCp::getHelpTable()) {
        // A page is recognised by the detailed tag in its key; syntax rows are skipped.
        bool page = std::find(row.key.begin(), row.key.end(), u32(TOKEN_TAG_DETAILED)) != row.key.end();
        if (page) {
            // Both sides are truth values: row 116 must lack the final newline, and each other
            // page must have it.
            EXPECT_EQ(row.row != 116, row.text.back() == '\n') << row.row;
            // A position of 0 means the text starts this way. Row 376 is the page that puts its
            // syntax line before NAME.
            EXPECT_EQ(0u, row.text.find(row.row == 376 ? "arcocli /cx/bbu start learn \nNAME" : "NAME"))
                << row.row;
        }
    }
}

TEST_F(HelpTableTest, HelpListGolden) {
    // Depends on the fixture's stubs: a row hidden for want of a processor would be missing from
    // the golden list.
    HelpCp::writeAnswer(tagsOf("help"), false);
    expectGolden("help.txt", outputText());
}

// What process prints for a line in an output mode, the frame closed.
std::string printedFor(const std::string& line, u32 mode) {
    // The output settings are global, so each call sets them all up again and does not depend on
    // what an earlier test left behind.
    initWriters();
    setOutputMode(mode);
    setObjectPageLength(0);
    setJsonDocumentCount(1);
    CmdObject command;
    parseTyped(line, command);
    HelpCp help(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, help.process(nullptr, &command));
    // Closing the frame writes the end of the JSON document, so it has to come before the flush
    // and the end of the capture.
    closeJsonFrame();
    std::fflush(stdout);
    // Puts the global mode back, so that later tests do not write JSON.
    setOutputMode(OUTPUT_MODE_TEXT);
    return testing::internal::GetCapturedStdout();
}

// The contents of the one string of {"Controllers":["..."]}, unescaped.
std::string onlyString(const std::string& document) {
    const std::string opening = "{\n\"Controllers\":[\n\"";
    const std::string closing = "\"\n]\n}\n";
    EXPECT_EQ(0u, document.find(opening));
    EXPECT_EQ(document.size() - closing.size(), document.rfind(closing));
    std::string text;
    // Adding the closing's size to i, instead of subtracting it from the document's size, keeps
    // the unsigned arithmetic from wrapping on a short document.
    for (size_t i = opening.size(); i + closing.size() < document.size(); ++i) {
        char c = document[i];
        // A bare quote would end the JSON string early, so the document would hold more than one
        // string.
        if (c == '"') {
            ADD_FAILURE() << "unescaped quote at " << i;
        } else if (c == '\\') {
            // Takes the escape as a pair. An escaped backslash followed by n thus stays a
            // backslash and an n and does not turn into a newline.
            char e = document[++i];
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            EXPECT_TRUE(e == 'n' || e == 't' || e == '"' || e == '\\') << "escape " << e;
        } else {
            text += c;
        }
    }
    return text;
}

TEST_F(HelpTableTest, JsonHoldsTheTextAsOneString) {
    // One line that lists many rows, one that finds a single row and one that finds none, so the
    // empty answer is compared in both modes as well.
    for (const char* line : {"help", "/cx/vx show cc help", "/cx/bbu flush help"}) {
        std::string text = printedFor(line, OUTPUT_MODE_TEXT);
        EXPECT_EQ(text, onlyString(printedFor(line, OUTPUT_MODE_JSON))) << line;
    }
}

} // namespace
