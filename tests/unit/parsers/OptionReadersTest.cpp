// The option readers the legacy parsers share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "parsers/ParserTestUtil.h"
#include "parsers/LdObjectsParser.h"
#include "parsers/ParserUtil.h"
#include "core/EnclSlotId.h"

using fwtest::TokenLine;

namespace {

// Gives the tests access to the shared option handling: parseTokens does the work and ldList holds
// what the drive options left behind. parse is only there to satisfy the interface and is not
// used.
class LdListParser : public LdObjectsParser {
public:
    LdListParser() : LdObjectsParser(TOKEN_LDINFO) {
        // The file option is added here so that the file name test can use the same parser as the
        // drive lists.
        registerHandler(TOKEN_FILE, makeFunctor((ParserHandler*)nullptr, &ParserUtil::handleFile));
    }
    ArrayList<ParsedObject*>* parse(List<Token*>*) override { return nullptr; }
    std::vector<int> run(TokenLine& line, int* result) {
        *result = parseTokens(line.list());
        std::vector<int> out;
        // The list is read after a failure too, so a refused option must also leave it empty.
        for (u32 i = 0; i < ldList.size(); ++i) {
            out.push_back(ldList.get(i));
        }
        return out;
    }
};

} // namespace

TEST(OptionReadersTest, LogicalDriveLists) {
    struct Case {
        const char* name;
        // Adds the option tokens after the command word, which the loop below has already put on
        // the line.
        std::function<void(TokenLine&)> options;
        int result;
        std::vector<int> lds;
    } cases[] = {
        {"L0,2", [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(0).number(2); }, 0, {0, 2}},
        {"L1,1 keeps repeats",
         [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(1).number(1); },
         0,
         {1, 1}},
        {"LALL", [](TokenLine& t) { t.word(TOKEN_ALL_LOGICAL_DRIVE); }, 0, {ALL_LOGICAL_DRIVES}},
        {"L0 LALL",
         [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(0).word(TOKEN_ALL_LOGICAL_DRIVE); },
         0,
         {0, ALL_LOGICAL_DRIVES}},
        {"L255", [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(255); }, 0, {255}},
        // A number that does not fit a byte would name another logical drive.
        {"L300", [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(300); }, -1, {}},
        {"L-1", [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).number(-1); }, -1, {}},
        {"number without value",
         [](TokenLine& t) { t.word(TOKEN_LOGICAL_DRIVE).bare(TOKEN_NUMBER); },
         -1,
         {}},
    };
    // Each case gets a new parser, since the drives gather in a member and would otherwise carry
    // over. Cut to a byte, 300 would become 44 and -1 would become 255, so both must fail.
    for (const Case& c : cases) {
        TokenLine line;
        line.word(TOKEN_LDINFO);
        c.options(line);
        LdListParser parser;
        int result = 1;
        EXPECT_EQ(parser.run(line, &result), c.lds) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(OptionReadersTest, EnclosureSlotItems) {
    // Text without digits counts as 0, so "abc:3" is enclosure 0 and "252:" is slot 0. A missing
    // colon, a negative number or one too large for its field gives 1.
    struct Case {
        const char* item;
        int result;
        int enclosure;
        int slot;
    } cases[] = {
        {"252:3", 0, 252, 3},  {":3", 0, kNoEnclosure, 3},     {"  :3", 0, kNoEnclosure, 3},
        {"?:3", 0, kEnclosureAsked, 3}, {"abc:3", 0, 0, 3},       {"252:", 0, 252, 0},
        {"252 :1", 0, 252, 1}, {"52428:0", 0, 52428, 0}, {"65533:0", 0, 65533, 0},
        // The two marks are never typed: 65534 and 65535 do not fit the field.
        {"65534:0", 1, -1, -1}, {"65535:0", 1, -1, -1}, {"3", 1, -1, -1},
        {"", 1, -1, -1},       {"252:256", 1, -1, -1},   {"65536:1", 1, -1, -1},
        {"-1:2", 1, -1, -1},   {"252:-2", 1, -1, -1},    {"99999999999999:1", 1, -1, -1},
    };
    for (const Case& c : cases) {
        // The function takes a writable pointer, so the literal is copied first. For the empty
        // item, &item[0] still points at the terminator.
        std::string item = c.item;
        // These starting values show whether a refused item leaves both outputs untouched.
        u16 enclosure = 1234;
        u8 slot = 77;
        EXPECT_EQ(ParserUtil::parseEnclSlot(&item[0], &enclosure, &slot), c.result) << c.item;
        if (c.result == 0) {
            EXPECT_EQ(enclosure, c.enclosure) << c.item;
            EXPECT_EQ(slot, c.slot) << c.item;
        } else {
            EXPECT_EQ(enclosure, 1234) << c.item;
            EXPECT_EQ(slot, 77) << c.item;
        }
    }
    EXPECT_EQ(ParserUtil::parseEnclSlot(nullptr, nullptr, nullptr), 1);
}

// Empty items between commas are skipped, but a single bad item refuses the whole list, including
// the good drives before it.
TEST(OptionReadersTest, DriveLists) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<std::pair<int, int>> drives;
    } cases[] = {
        {"252:1,,252:2,", true, {{252, 1}, {252, 2}}},
        {"252 :1, 252:2", true, {{252, 1}, {252, 2}}},
        {"", true, {}},
        {",,,", true, {}},
        {"252:1,x", false, {}},
        {"252:1,252:300", false, {}},
    };
    for (const Case& c : cases) {
        ArrayList<EnclSlotId*>* list = ParserUtil::parsePdList(c.text);
        // An empty list and a refused one differ: "" gives a list without items, "252:1,x" gives a
        // null pointer.
        ASSERT_EQ(list != nullptr, c.valid) << c.text;
        if (!list) {
            continue;
        }
        std::vector<std::pair<int, int>> got;
        for (u32 i = 0; i < list->size(); ++i) {
            got.push_back({list->get(i)->getEnclId(), list->get(i)->getSlot()});
            // The caller owns the items as well as the list, and deleting the list does not
            // replace deleting each item.
            delete list->get(i);
        }
        delete list;
        EXPECT_EQ(got, c.drives) << c.text;
    }
    EXPECT_EQ(ParserUtil::parsePdList(nullptr), nullptr);
}

TEST(OptionReadersTest, FileOptionKeepsTheName) {
    {
        TokenLine line;
        line.word(TOKEN_LDINFO).word(TOKEN_FILE, "f").word(TOKEN_ALPHANUM_CONSTANT, "/tmp/out.txt");
        LdListParser parser;
        int result = 1;
        parser.run(line, &result);
        EXPECT_EQ(result, 0);
        // The name is the third token, after the command word and the option. It must be marked as
        // processed along with its option, so that it is not taken for an option itself.
        EXPECT_TRUE(line.at(2)->isProcessed());
        // The name is kept in ParserUtil, not in the parser, so it is read through a static call.
        EXPECT_EQ(ParserUtil::getFileName(), "/tmp/out.txt");
    }
    {
        TokenLine line;
        line.word(TOKEN_LDINFO).word(TOKEN_FILE, "f");
        LdListParser parser;
        // Starting from 0 makes sure that the -1 comes from the run: a file option with no name
        // after it fails.
        int result = 0;
        parser.run(line, &result);
        EXPECT_EQ(result, -1);
    }
}
