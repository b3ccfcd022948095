// The -CfgForeign lines as the command manager parses them, and the handler refusals the grammar never
// lets through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parsers/config/ForeignCfgParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;
using fwtest::TokenLine;

TEST(ForeignCfgParser, ActionIndexKeyAndAdapters) {
    const int kAll = ForeignCfgParsedObject::kAllConfigs;
    // The key type is 0 without a key, 1 for -Passphrase and 2 for -SecurityKey. The index is an
    // int because typed numbers may exceed a byte, as 511 does. Lines without a number expect
    // kAllConfigs, also for actions such as -Import that can take one, while a typed 0 means
    // configuration 0.
    struct Case {
        const char* line;
        u16 action;
        int index;
        int keyType;
        std::string key;
        std::vector<int> adapters;
    } cases[] = {
        {"-CfgForeign -Scan -a0", TOKEN_SCAN, kAll, 0, "", {0}},
        {"-CfgForeign -Import 1 -a0", TOKEN_IMPORT, 1, 0, "", {0}},
        {"-CfgForeign -Import -a0", TOKEN_IMPORT, kAll, 0, "", {0}},
        // A typed number names one configuration, also 255 and one beyond a byte.
        {"-CfgForeign -Import 255 -a0", TOKEN_IMPORT, 255, 0, "", {0}},
        {"-CfgForeign -Clear 511 -a0", TOKEN_CLEAR, 511, 0, "", {0}},
        {"-CfgForeign -Preview 0 -a0,1", TOKEN_PREVIEW, 0, 0, "", {0, 1}},
        {"-CfgForeign -Dsply -SecurityKey Abc123xyz -aALL", TOKEN_DISPLAY, kAll, 2, "Abc123xyz", {252}},
        {"-CfgForeign -Clear 2 -Passphrase Pass9word -a1", TOKEN_CLEAR, 2, 1, "Pass9word", {1}},
        {"-CfgForeign -Scan -SecurityKey Abc123xyz -a0", TOKEN_SCAN, kAll, 2, "Abc123xyz", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        std::vector<int> adapters;
        for (u32 i = 0; i < p.objects->size(); ++i) {
            auto* po = dynamic_cast<ForeignCfgParsedObject*>(p.objects->get(i));
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_ADPFRNCFG);
            EXPECT_EQ(po->getAction(), c.action);
            EXPECT_EQ(po->getIndex(), c.index);
            EXPECT_EQ(po->keyType, c.keyType);
            EXPECT_EQ(po->getSecurityKey(), c.key);
            adapters.push_back(po->getAdapter());
        }
        // Compares number and order of the objects together: -a0,1 must give 0 and then 1, and
        // -aALL a single 252.
        EXPECT_EQ(adapters, c.adapters);
        // a copy per controller keeps the key when the parsed object is gone
        std::unique_ptr<ParsedObject> copy(p.objects->get(0)->clone());
        // The entry is removed right after the delete so that the list keeps no pointer to a freed
        // object. For -a0,1 the second object stays in the list.
        delete p.objects->get(0);
        p.objects->remove(0);
        auto* kept = dynamic_cast<ForeignCfgParsedObject*>(copy.get());
        ASSERT_NE(kept, nullptr);
        // The key is the part that needs a deep copy: with the original deleted, a shared buffer
        // would no longer be valid here.
        EXPECT_EQ(kept->getSecurityKey(), c.key);
        EXPECT_EQ(kept->keyType, c.keyType);
        EXPECT_EQ(kept->getIndex(), c.index);
    }
}

TEST(ForeignCfgParser, HandlersRefuseMissingOrWrongWords) {
    // Each case places the adapters itself, because two of them need the option or the action to
    // be the last token, with nothing after it to read.
    struct Case {
        const char* what;
        std::function<void(TokenLine&)> words; // after the command word; the line ends with them
    } cases[] = {
        {"a key option at the end",
         [](TokenLine& t) { t.adapters({0}).word(TOKEN_SCAN).word(TOKEN_SECURITYKEY); }},
        {"a key option before a number",
         [](TokenLine& t) { t.word(TOKEN_SCAN).word(TOKEN_PASSPHRASE).number(5).adapters({0}); }},
        {"a key word without text",
         [](TokenLine& t) {
             // This token carries no text at all, while the next case carries an empty one. The
             // two are separate inputs to the handler and both must be refused.
             t.word(TOKEN_SCAN).word(TOKEN_SECURITYKEY).bare(TOKEN_ALPHANUM_CONSTANT).adapters({0});
         }},
        {"an empty key word",
         [](TokenLine& t) {
             t.word(TOKEN_SCAN).word(TOKEN_SECURITYKEY).word(TOKEN_ALPHANUM_CONSTANT, "").adapters({0});
         }},
        {"an action at the end", [](TokenLine& t) { t.adapters({0}).word(TOKEN_IMPORT); }},
        {"an index without a value",
         [](TokenLine& t) { t.word(TOKEN_CLEAR).bare(TOKEN_NUMBER).adapters({0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TokenLine line;
        line.word(TOKEN_ADPFRNCFG, "CfgForeign");
        c.words(line);
        ForeignCfgParser parser(TOKEN_ADPFRNCFG);
        fwtest::Parsed parsed(parser.parse(line.list()));
        // A refusal shows as a null list, not as an empty one, and one bad word is enough to lose
        // the whole line, even where the action itself was valid.
        EXPECT_EQ(parsed.list, nullptr);
    }
}
