// The legacy parser base: adapter selections and the token walk.
#include <gtest/gtest.h>

#include "cmdline/ParserFactory.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/reports/AdpAllInfoParser.h"
#include "parsers/controller/AdpCacheFlushParser.h"
#include "parsers/controller/AdpFacDefSetParser.h"
#include "parsers/LdObjectsParser.h"

#include "support/TestSupport.h"
#include <functional>
#include <vector>

using fwtest::adaptersOf;
using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

// A parser with a handler that fails on one token, to show the walk stops there.
class StoppingParser : public LegacyParser {
public:
    StoppingParser() : LegacyParser(TOKEN_ADPALLINFO) {
        registerMember(TOKEN_FILE, this, &StoppingParser::fail);
    }
    int fail(List<Token*>*, unsigned char) { return -1; }
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override {
        return parseTokens(tokens) == 0 ? buildPerAdapter<AdpAllInfoParsedObject>() : nullptr;
    }
    // A later registration for the adapter option replaces the base's handler.
    void takeOverAdapter() { registerMember(TOKEN_ADAPTER, this, &StoppingParser::fail); }
};

class ParserBaseTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST_F(ParserBaseTest, AdapterSelectionsGiveOneObjectPerEntry) {
    struct Case {
        const char* name;
        std::function<void(TokenLine&)> options;
        std::vector<int> adapters;
    } cases[] = {
        {"a0,1,2",
         [](TokenLine& t) {
             t.adapters({0, 1, 2});
         },
         {0, 1, 2}},
        {"a3,1,3 keeps first occurrences",
         [](TokenLine& t) {
             t.adapters({3, 1, 3});
         },
         {3, 1}},
        {"a1,1",
         [](TokenLine& t) {
             t.adapters({1, 1});
         },
         {1}},
        {"a0 a1", [](TokenLine& t) { t.adapters({0}).adapters({1}); }, {0, 1}},
        {"a250", [](TokenLine& t) { t.adapters({250}); }, {250}},
        {"aALL", [](TokenLine& t) { t.word(TOKEN_ALL_ADAPTER); }, {ADAPTER_ALL}},
        {"aALL aALL", [](TokenLine& t) { t.word(TOKEN_ALL_ADAPTER).word(TOKEN_ALL_ADAPTER); }, {ADAPTER_ALL, ADAPTER_ALL}},
        {"a0 aALL", [](TokenLine& t) { t.adapters({0}).word(TOKEN_ALL_ADAPTER); }, {0, ADAPTER_ALL}},
        {"no adapter", [](TokenLine&) {}, {}},
    };
    for (const Case& c : cases) {
        TokenLine line;
        line.word(TOKEN_ADPCACHEFLUSH, "AdpCacheFlush");
        c.options(line);
        AdpCacheFlushParser parser(TOKEN_ADPCACHEFLUSH);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_NE(parsed.list, nullptr) << c.name;
        EXPECT_EQ(adaptersOf(parsed), c.adapters) << c.name;
        for (u32 i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed.at(i)->getCommandId(), TOKEN_ADPCACHEFLUSH) << c.name;
            EXPECT_EQ(parsed.at(i)->isObjectSyntax(), 0) << c.name;
        }
    }
}

TEST_F(ParserBaseTest, AdapterAboveTheLastFailsTheParse) {
    for (i32 bad : {251, 256, -1}) {
        TokenLine line;
        line.word(TOKEN_ADPALLINFO).adapters({0, bad});
        AdpAllInfoParser parser(TOKEN_ADPALLINFO);
        testing::internal::CaptureStdout();
        Parsed parsed(parser.parse(line.list()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Adapter number.\n") << bad;
        EXPECT_EQ(parsed.list, nullptr) << bad;
    }
}

TEST_F(ParserBaseTest, NumberWithoutValueFailsSilently) {
    TokenLine line;
    line.word(TOKEN_ADPFACDEFSET).word(TOKEN_ADAPTER).bare(TOKEN_NUMBER);
    AdpFacDefSetParser parser(TOKEN_ADPFACDEFSET);
    testing::internal::CaptureStdout();
    Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(parsed.list, nullptr);
}

TEST_F(ParserBaseTest, UnexpectedTokensAreReportedAndParsingGoesOn) {
    TokenLine line;
    line.word(TOKEN_ADPALLINFO).word(TOKEN_FILE, "stray").number(7).adapters({0});
    AdpCacheFlushParser parser(TOKEN_ADPCACHEFLUSH);
    // The command word of another command is unexpected too.
    testing::internal::CaptureStdout();
    Parsed parsed(parser.parse(line.list()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Unexpected parameter w given in the command line.\n"
                   "Unexpected parameter stray given in the command line.\n"
                   "Unexpected parameter 7 given in the command line.\n");
    ASSERT_NE(parsed.list, nullptr);
    EXPECT_EQ(adaptersOf(parsed), std::vector<int>({0}));
}

TEST_F(ParserBaseTest, ProcessedTokensAreSkipped) {
    TokenLine line;
    line.word(TOKEN_ADPALLINFO).word(TOKEN_FILE, "switch").adapters({4});
    line.at(1)->setProcessed(1);
    AdpAllInfoParser parser(TOKEN_ADPALLINFO);
    testing::internal::CaptureStdout();
    Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(adaptersOf(parsed), std::vector<int>({4}));
}

TEST_F(ParserBaseTest, FailingHandlerStopsTheWalk) {
    TokenLine line;
    line.word(TOKEN_ADPALLINFO).word(TOKEN_FILE).word(TOKEN_PHYSDRV, "later").adapters({1});
    StoppingParser parser;
    testing::internal::CaptureStdout();
    Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(parsed.list, nullptr);
    EXPECT_FALSE(line.at(2)->isProcessed());
    EXPECT_FALSE(line.at(3)->isProcessed());
}

TEST_F(ParserBaseTest, LaterRegistrationWinsForATokenId) {
    TokenLine line;
    line.word(TOKEN_ADPALLINFO).adapters({1});
    StoppingParser parser;
    parser.takeOverAdapter();
    Parsed parsed(parser.parse(line.list()));
    EXPECT_EQ(parsed.list, nullptr);
}

TEST_F(ParserBaseTest, AdapterOnlyParsersKeepTheirSyntaxTemplate) {
    AdpAllInfoParser parser(TOKEN_ADPALLINFO);
    List<Token*>* words = parser.getSyntaxTemplate();
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words->size(), 3u);
    EXPECT_EQ(words->get(0)->getId(), TOKEN_ADPALLINFO);
    EXPECT_EQ(words->get(0)->getValue()->toString(), "AdpAllInfo");
    EXPECT_EQ(words->get(1)->getId(), TOKEN_ALL_ADAPTER);
    EXPECT_EQ(words->get(1)->getValue()->toString(), "aAll");
    EXPECT_EQ(words->get(2)->getId(), TOKEN_ADAPTER);
    EXPECT_EQ(words->get(2)->getValue()->toString(), "a");
}

TEST_F(ParserBaseTest, ParsedObjectsCloneWithTheirValues) {
    TokenLine line;
    line.word(TOKEN_ADPFACDEFSET).adapters({3});
    AdpFacDefSetParser parser(TOKEN_ADPFACDEFSET);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_EQ(parsed.size(), 1u);
    ParsedObject* copy = parsed.at(0)->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<AdpFacDefSetPo*>(copy), nullptr);
    EXPECT_EQ(copy->getCommandId(), TOKEN_ADPFACDEFSET);
    EXPECT_EQ(copy->getAdapter(), 3);
    delete copy;
}

TEST_F(ParserBaseTest, FactoryCreatesTheRegisteredParsers) {
    ParserFactory* factory = ParserFactory::getInstance();
    for (u16 code : {TOKEN_ADPALLINFO, TOKEN_ADPCACHEFLUSH, TOKEN_ADPFACDEFSET}) {
        Parser* parser = factory->createParser(code);
        ASSERT_NE(parser, nullptr) << code;
        EXPECT_EQ(static_cast<LegacyParser*>(parser)->getCommandId(), code);
        delete parser;
    }
    Parser* parser = factory->createParser(TOKEN_ADPALLINFO);
    EXPECT_NE(dynamic_cast<AdpAllInfoParser*>(parser), nullptr);
    delete parser;
}
