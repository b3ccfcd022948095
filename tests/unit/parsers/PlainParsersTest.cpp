// The parsers of the commands that take an adapter selection and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "cmdline/ParserFactory.h"
#include "core/Selectors.h"
#include "parsers/reports/AdpAllInOneLogParser.h"
#include "parsers/controller/AdpShutDownParser.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/phys/PhyErrorCtParser.h"

using fwtest::Parsed;
using fwtest::TokenLine;

namespace {

struct PlainParser {
    const char* name;
    u16 token;
    Parser* (*create)(unsigned short);
    std::vector<std::string> templateWords;
    std::function<bool(ParsedObject*)> isOwnObject;
};

const PlainParser kParsers[] = {
    {"shut-down",
     TOKEN_ADPSHUTDOWN,
     &AdpShutDownParser::create,
     {"ADPSHUTDOWN", "aAll", "a"},
     [](ParsedObject* p) { return dynamic_cast<AdpShutDownParsedObject*>(p) != nullptr; }},
    {"phy error counters",
     TOKEN_PHYERRORCOUNTERS,
     &PhyErrorCtParser::create,
     {"PhyErrorCount", "a"},
     [](ParsedObject* p) { return dynamic_cast<PhyErrCtParsedObject*>(p) != nullptr; }},
    {"all-in-one log",
     TOKEN_ADPALILOG,
     &AdpAllInOneLogParser::create,
     {"AdpAlILog", "aAll", "a"},
     [](ParsedObject* p) { return dynamic_cast<AdpAllInOneLogParsedObject*>(p) != nullptr; }},
};

std::vector<std::string> templateOf(Parser* parser) {
    std::vector<std::string> words;
    List<Token*>* tokens = static_cast<LegacyParser*>(parser)->getSyntaxTemplate();
    for (u32 i = 0; tokens && i < tokens->size(); ++i) {
        words.push_back(tokens->get(i)->getValue()->toString());
    }
    return words;
}

} // namespace

TEST(PlainParsersTest, FactoryServesEachUnderItsToken) {
    for (const PlainParser& p : kParsers) {
        Parser* made = p.create(p.token);
        Parser* registered = ParserFactory::getInstance()->createParser(p.token);
        ASSERT_NE(registered, nullptr) << p.name;
        EXPECT_EQ(typeid(*registered), typeid(*made)) << p.name;
        EXPECT_EQ(static_cast<LegacyParser*>(registered)->getCommandId(), p.token) << p.name;
        delete made;
        delete registered;
    }
}

TEST(PlainParsersTest, EachGivesItsOwnObjectPerAdapter) {
    struct Selection {
        const char* name;
        std::function<void(TokenLine&)> options;
        std::vector<int> adapters;
    } selections[] = {
        {"a0,1,2",
         [](TokenLine& t) {
             t.adapters({0, 1, 2});
         },
         {0, 1, 2}},
        {"a1,1",
         [](TokenLine& t) {
             t.adapters({1, 1});
         },
         {1}},
        {"a250", [](TokenLine& t) { t.adapters({250}); }, {250}},
        {"aALL", [](TokenLine& t) { t.word(TOKEN_ALL_ADAPTER); }, {ADAPTER_ALL}},
    };
    for (const PlainParser& p : kParsers) {
        for (const Selection& s : selections) {
            SCOPED_TRACE(std::string(p.name) + " " + s.name);
            Parser* parser = p.create(p.token);
            ASSERT_NE(parser, nullptr);
            EXPECT_EQ(templateOf(parser), p.templateWords);
            TokenLine line;
            line.word(p.token);
            s.options(line);
            Parsed parsed(parser->parse(line.list()));
            delete parser;
            ASSERT_NE(parsed.list, nullptr);
            ASSERT_EQ(parsed.size(), s.adapters.size());
            for (u32 i = 0; i < parsed.size(); ++i) {
                EXPECT_TRUE(p.isOwnObject(parsed.at(i)));
                EXPECT_EQ(parsed.at(i)->getCommandId(), p.token);
                EXPECT_EQ(parsed.at(i)->getAdapter(), s.adapters[i]);
                EXPECT_EQ(parsed.at(i)->isObjectSyntax(), 0);
            }
            EXPECT_TRUE(line.at(0)->isProcessed()) << "the command word is taken";
        }
    }
}

TEST(PlainParsersTest, AdapterAboveTheLastFailsAndClonesStandAlone) {
    for (const PlainParser& p : kParsers) {
        SCOPED_TRACE(p.name);
        Parser* parser = p.create(p.token);
        ASSERT_NE(parser, nullptr);
        TokenLine bad;
        bad.word(p.token).adapters({251});
        testing::internal::CaptureStdout();
        Parsed refused(parser->parse(bad.list()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid Adapter number.\n");
        EXPECT_EQ(refused.list, nullptr);
        delete parser;

        parser = p.create(p.token);
        TokenLine good;
        good.word(p.token).adapters({7});
        ArrayList<ParsedObject*>* list = parser->parse(good.list());
        delete parser;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 1u);
        ParsedObject* copy = list->get(0)->clone();
        delete list->get(0);
        delete list;
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(p.isOwnObject(copy));
        EXPECT_EQ(copy->getCommandId(), p.token);
        EXPECT_EQ(copy->getAdapter(), 7);
        delete copy;
    }
}
