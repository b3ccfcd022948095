// The token codes and the keyword tables.
#include <gtest/gtest.h>

#include <set>

#include "cmdline/Keywords.h"
#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"

namespace {

const TokenCodeRow codeRows[] = {TOKEN_CODE_ROWS};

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

TEST(TokenCodes, TableHasEveryCodeOnceInOrder) {
    EXPECT_EQ(659u, sizeof codeRows / sizeof codeRows[0]);
    for (size_t i = 1; i < sizeof codeRows / sizeof codeRows[0]; ++i) {
        EXPECT_LT(codeRows[i - 1].code, codeRows[i].code) << codeRows[i].name;
    }
    EXPECT_EQ(1, TOKEN_APPVERSION);
    EXPECT_EQ(473, TOKEN_UNKNOWN);
    EXPECT_EQ(474, TOKEN_OBJ_CONTROLLER);
    EXPECT_EQ(671, TOKEN_PHY_LINK_SPEED);
}

TEST(KeywordTables, RowCounts) {
    EXPECT_EQ(148u, countRows(legacyKeywordTable(), CONTEXT_FIRST_WORD));
    EXPECT_EQ(309u, countRows(legacyKeywordTable(), CONTEXT_ANY));
    EXPECT_EQ(457u, legacyKeywordTable().count);
    EXPECT_EQ(146u, countRows(objectKeywordTable(), CONTEXT_FIRST_WORD));
    EXPECT_EQ(468u, countRows(objectKeywordTable(), CONTEXT_ANY));
    EXPECT_EQ(614u, objectKeywordTable().count);
}

TEST(KeywordTables, EveryTokenIsDeclaredAndFirstWordRowsComeFirst) {
    std::set<unsigned> codes = declaredCodes();
    for (const KeywordTable* t : {&legacyKeywordTable(), &objectKeywordTable()}) {
        bool anySeen = false;
        for (u32 i = 0; i < t->count; ++i) {
            const KeywordEntry& row = t->rows[i];
            EXPECT_TRUE(codes.count(row.token)) << row.word;
            EXPECT_NE(TOKEN_UNKNOWN, row.token) << row.word;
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
    EXPECT_EQ(25u, valueRows(legacyKeywordTable()));
    EXPECT_EQ(18u, valueRows(objectKeywordTable()));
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
