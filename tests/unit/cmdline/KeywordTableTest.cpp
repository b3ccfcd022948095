// The token codes and the keyword tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cmdline/Keywords.h"
#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"
#include "support/SourceRows.h"

namespace {

const TokenCodeRow codeRows[] = {TOKEN_CODE_ROWS};
const size_t kCodeRows = sizeof codeRows / sizeof codeRows[0];

const char kFixedCodes[] =
    "TokenCodes.tab keeps its codes: tests write recorded entries by code (\"614=616\"). "
    "A new word takes a free code; renumbering means rewriting them";

std::set<unsigned> declaredCodes() {
    std::set<unsigned> codes;
    for (const TokenCodeRow& r : codeRows)
        codes.insert(r.code);
    return codes;
}

u32 countRows(const KeywordTable& t, u16 context) {
    u32 n = 0;
    for (u32 i = 0; i < t.count; ++i)
        n += t.rows[i].context == context;
    return n;
}

// A keyword row as its table file writes it.
struct FileKeyword {
    u16 context;
    std::string word;
    std::string token;
    std::string next; // "" for a first-word row
};

std::vector<FileKeyword> fileKeywords(const std::string& file) {
    const char* pattern = R"re(KW_(FIRST|ANY)\("((?:[^"\\]|\\.)*)", (\w+)(?:, (\w+))?\).*)re";
    std::vector<FileKeyword> rows;
    for (const std::vector<std::string>& r : testsupport::sourceRows("src/cmdline/" + file, pattern)) {
        std::string word;
        for (size_t i = 0; i < r[1].size(); ++i) {
            i += r[1][i] == '\\' && i + 1 < r[1].size();
            word += r[1][i];
        }
        rows.push_back({r[0] == "FIRST" ? u16(CONTEXT_FIRST_WORD) : u16(CONTEXT_ANY), word, r[2], r[3]});
    }
    return rows;
}

struct KeywordFile {
    const KeywordTable& table;
    const char* file;
};

std::vector<KeywordFile> keywordFiles() {
    return {{legacyKeywordTable(), "LegacyKeywords.def"}, {objectKeywordTable(), "ObjectKeywords.def"}};
}

TEST(TokenCodes, TableHasEveryCodeOnceInOrder) {
    // The built rows are the "CODE NAME" rows of the file, read as text.
    const auto fileRows =
        testsupport::sourceRows("src/cmdline/TokenCodes.tab", R"(([0-9]+)[ \t]+(\w+)[ \t]*)");
    ASSERT_EQ(fileRows.size(), kCodeRows)
        << "the built token codes against the rows of src/cmdline/TokenCodes.tab";
    for (size_t i = 0; i < kCodeRows; ++i) {
        EXPECT_EQ(fileRows[i][0], std::to_string(codeRows[i].code)) << fileRows[i][1];
        EXPECT_EQ(fileRows[i][1], codeRows[i].name);
    }
    for (size_t i = 1; i < kCodeRows; ++i) {
        EXPECT_LT(codeRows[i - 1].code, codeRows[i].code)
            << codeRows[i].name << " after " << codeRows[i - 1].name
            << ": TokenCodes.tab is kept in code order";
    }
    EXPECT_EQ(1, TOKEN_APPVERSION) << kFixedCodes;
    EXPECT_EQ(473, TOKEN_UNKNOWN) << kFixedCodes;
    EXPECT_EQ(474, TOKEN_OBJ_CONTROLLER) << kFixedCodes;
    EXPECT_EQ(671, TOKEN_PHY_LINK_SPEED) << kFixedCodes;
}

// Each built keyword table holds the rows of its file, read as text, in file order.
TEST(KeywordTables, RowCounts) {
    std::map<std::string, unsigned> codeOf;
    for (const TokenCodeRow& r : codeRows)
        codeOf[r.name] = r.code;
    for (const KeywordFile& k : keywordFiles()) {
        SCOPED_TRACE(k.file);
        const std::vector<FileKeyword> rows = fileKeywords(k.file);
        u32 first = 0;
        for (const FileKeyword& r : rows)
            first += r.context == CONTEXT_FIRST_WORD;
        EXPECT_EQ(first, countRows(k.table, CONTEXT_FIRST_WORD)) << "first-word rows (KW_FIRST) of the file";
        EXPECT_EQ(rows.size() - first, countRows(k.table, CONTEXT_ANY)) << "rows for any position (KW_ANY)";
        ASSERT_EQ(rows.size(), k.table.count) << "the built table against the rows of src/cmdline/" << k.file;
        for (u32 i = 0; i < k.table.count; ++i) {
            const KeywordEntry& built = k.table.rows[i];
            EXPECT_EQ(rows[i].context, built.context) << rows[i].word;
            EXPECT_EQ(rows[i].word, built.word);
            EXPECT_EQ(codeOf[rows[i].token], built.token) << rows[i].word;
        }
    }
}

TEST(KeywordTables, EveryTokenIsDeclaredAndFirstWordRowsComeFirst) {
    std::set<unsigned> codes = declaredCodes();
    for (const KeywordTable* t : {&legacyKeywordTable(), &objectKeywordTable()}) {
        bool anySeen = false;
        for (u32 i = 0; i < t->count; ++i) {
            const KeywordEntry& row = t->rows[i];
            EXPECT_TRUE(codes.count(row.token)) << row.word;
            EXPECT_NE(TOKEN_UNKNOWN, row.token) << row.word;
            if (t == &legacyKeywordTable()) {
                EXPECT_LT(row.token, TOKEN_UNKNOWN)
                    << row.word
                    << ": a legacy word needs a code below TOKEN_UNKNOWN, the last the legacy grammar takes";
            }
            if (row.context == CONTEXT_ANY) {
                anySeen = true;
                EXPECT_TRUE(row.next == NEXT_VALUE || row.next == NEXT_NONE) << row.word;
            } else {
                EXPECT_FALSE(anySeen) << row.word;
                EXPECT_NE(0, row.next) << row.word;
            }
        }
    }
}

TEST(KeywordTables, ValueRows) {
    auto valueRows = [](const KeywordTable& t) {
        u32 n = 0;
        for (u32 i = 0; i < t.count; ++i)
            n += t.rows[i].next == NEXT_VALUE && t.rows[i].context == CONTEXT_ANY;
        return n;
    };
    for (const KeywordFile& k : keywordFiles()) {
        u32 fileValueRows = 0;
        for (const FileKeyword& r : fileKeywords(k.file))
            fileValueRows += r.next == "NEXT_VALUE";
        EXPECT_EQ(fileValueRows, valueRows(k.table))
            << "KW_ANY rows with NEXT_VALUE in src/cmdline/" << k.file;
    }
}

struct LookupCase {
    u8 mode;
    u32 context;
    const char* word;
    u16 token;
};

TEST(KeywordTables, Lookup) {
    const LookupCase cases[] = {
        {0, 0, "h", TOKEN_HELP_SHT},
        {0, 0, "AdpAllInfo", TOKEN_ADPALLINFO},
        {0, CONTEXT_COMMAND, "AdpAllInfo", TOKEN_UNKNOWN},
        {0, CONTEXT_COMMAND, "aall", TOKEN_ALL_ADAPTER},
        {0, 0, "/", TOKEN_UNKNOWN},
        {0, CONTEXT_COMMAND, "page", TOKEN_PAGEBRK},
        {1, CONTEXT_COMMAND, "page", TOKEN_PAGE},
        {1, 0, "/", TOKEN_SLASH},
        {1, 0, "v", TOKEN_APPVERSION},
        {1, CONTEXT_COMMAND, "V", TOKEN_OBJ_VD},
        {1, CONTEXT_COMMAND, "\\", TOKEN_SLASH},
        {1, CONTEXT_COMMAND, "pleh", TOKEN_HELP_HELP},
        {0, CONTEXT_COMMAND, "pleh", TOKEN_UNKNOWN},
        {1, CONTEXT_COMMAND, "-aALL", TOKEN_UNKNOWN},
        {0, CONTEXT_COMMAND, "ZQ", TOKEN_UNKNOWN},
        {0, 0, "zq", TOKEN_TARN},
    };
    for (const LookupCase& c : cases) {
        objectSyntaxMode = c.mode;
        u16 token = 1;
        u8 flag = 9;
        u32 next = 12345;
        lookupKeyword(c.context, c.word, &token, &flag, &next);
        EXPECT_EQ(c.token, token) << c.word;
        EXPECT_EQ(0, flag);
        if (token == TOKEN_UNKNOWN) {
            EXPECT_EQ(12345u, next) << c.word;
        }
    }
    objectSyntaxMode = 0;
}

TEST(ScannerText, TrimAndDash) {
    char a[] = "  ab \t ";
    trimRight(a);
    EXPECT_STREQ("  ab", a);
    trimLeft(a);
    EXPECT_STREQ("ab", a);
    char b[] = "-aALL";
    EXPECT_STREQ("aALL", skipLeadingDash(b));
    char c[] = "aALL";
    EXPECT_EQ(c, skipLeadingDash(c));
}

} // namespace
