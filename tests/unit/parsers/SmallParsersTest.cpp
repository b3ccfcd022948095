// The version, help and controller-count parsers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cmdline/ParserFactory.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/controller/AdpCountParser.h"
#include "parsers/help/AppVersionParser.h"
#include "support/TestSupport.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

class SmallParsersTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST_F(SmallParsersTest, VersionAndHelpFormsGiveTheirTopicAndAdapters) {
    struct Case {
        const char* name;
        u16 word;
        std::function<void(TokenLine&)> rest;
        std::string topic;
        std::vector<int> adapters;
    } cases[] = {
        {"-v", TOKEN_APPVERSION, [](TokenLine&) {}, "", {0}},
        {"-v -a0,1",
         TOKEN_APPVERSION,
         [](TokenLine& t) {
             t.adapters({0, 1});
         },
         "",
         {0, 1}},
        {"-v -a0,2",
         TOKEN_APPVERSION,
         [](TokenLine& t) {
             t.adapters({0, 2});
         },
         "",
         {0, 2}},
        {"-v -aALL", TOKEN_APPVERSION, [](TokenLine& t) { t.word(TOKEN_ALL_ADAPTER); }, "", {0}},
        {"h legacy", TOKEN_HELP_SHT, [](TokenLine& t) { t.word(TOKEN_LEGACY); }, "", {0}},
        {"help legacy PdInfo",
         TOKEN_HELP,
         [](TokenLine& t) { t.word(TOKEN_LEGACY).word(TOKEN_ALPHANUM_CONSTANT, "PdInfo"); },
         "PdInfo",
         {0}},
        {"? legacy PdInfo -a1",
         TOKEN_Q_MARK,
         [](TokenLine& t) { t.word(TOKEN_LEGACY).word(TOKEN_ALPHANUM_CONSTANT, "PdInfo").adapters({1}); },
         "PdInfo",
         {0}},
        {"h -a3", TOKEN_HELP_SHT, [](TokenLine& t) { t.adapters({3}); }, "", {0}},
        {"h -aALL", TOKEN_HELP_SHT, [](TokenLine& t) { t.word(TOKEN_ALL_ADAPTER); }, "default", {0}},
        {"h legacy then a switch",
         TOKEN_HELP_SHT,
         [](TokenLine& t) { t.word(TOKEN_LEGACY).word(321, "Silent"); },
         "default",
         {0}},
    };
    for (const Case& c : cases) {
        TokenLine line;
        line.word(c.word);
        c.rest(line);
        AppVersionParser parser(c.word);
        testing::internal::CaptureStdout();
        Parsed parsed(parser.parse(line.list()));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(parsed.size(), c.adapters.size()) << c.name;
        for (u32 i = 0; i < parsed.size(); ++i) {
            AppVersionParsedObject* po = dynamic_cast<AppVersionParsedObject*>(parsed.at(i));
            ASSERT_NE(po, nullptr) << c.name;
            EXPECT_EQ(po->getHelpTopic(), c.topic) << c.name;
            EXPECT_EQ(po->getAdapter(), c.adapters[i]) << c.name;
            EXPECT_EQ(po->getCommandId(), c.word) << c.name;
            EXPECT_EQ(po->clone(), nullptr) << c.name;
        }
    }
}

TEST_F(SmallParsersTest, VersionParserServesItsFiveIds) {
    ArrayList<unsigned short>* ids = AppVersionParser::getTokens();
    ASSERT_NE(ids, nullptr);
    std::vector<int> got;
    for (u32 i = 0; i < ids->size(); ++i) {
        got.push_back(ids->get(i));
    }
    delete ids;
    EXPECT_EQ(got, std::vector<int>({1, 134, 149, 254, 168}));
    Parser* parser = ParserFactory::getInstance()->createParser(TOKEN_Q_MARK);
    EXPECT_NE(dynamic_cast<AppVersionParser*>(parser), nullptr);
    delete parser;
}

TEST_F(SmallParsersTest, ControllerCountGivesOneObjectWithoutAdapter) {
    TokenLine line;
    line.word(TOKEN_ADPCOUNT, "AdpCount");
    Parser* parser = ParserFactory::getInstance()->createParser(TOKEN_ADPCOUNT);
    ASSERT_NE(dynamic_cast<AdpCountParser*>(parser), nullptr);
    Parsed parsed(parser->parse(line.list()));
    delete parser;
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed.at(0)->getCommandId(), TOKEN_ADPCOUNT);
    EXPECT_EQ(parsed.at(0)->getAdapter(), ADAPTER_NONE);
    EXPECT_EQ(parsed.at(0)->clone(), nullptr);
}

TEST_F(SmallParsersTest, ControllerCountRefusesAnAdapterAboveTheLast) {
    TokenLine line;
    line.word(TOKEN_ADPCOUNT).adapters({300});
    AdpCountParser parser(TOKEN_ADPCOUNT);
    testing::internal::CaptureStdout();
    Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Adapter number.\n");
    EXPECT_EQ(parsed.list, nullptr);
}
