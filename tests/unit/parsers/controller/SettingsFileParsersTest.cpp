// The parsers of the settings file and verify commands: the operation, the file name, one object per
// adapter, clones that own their name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "parsers/controller/AdpSetVerifyPo.h"
#include "parsers/controller/AdpSettingsParser.h"
#include "parsers/controller/AdpSettingsPo.h"
#include "parsers/controller/AdpVerifyParser.h"
#include "parsers/ParserTestUtil.h"

using fwtest::Parsed;
using fwtest::TokenLine;

// Each case hands the parser a token list built by hand, so no command line text or grammar takes
// part. The object and its clone are then held to the same operation value.
TEST(SettingsFileParsers, SettingsOperationAndFileName) {
    struct Case {
        u16 operationWord;
        u8 operation;
    } cases[] = {{TOKEN_ADPSTGREAD, AdpSettingsPo::OPERATION_READ},
                 {TOKEN_ADPSTGWRITE, AdpSettingsPo::OPERATION_WRITE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operationWord);
        TokenLine line;
        line.word(TOKEN_ADPSETTINGS).word(c.operationWord).word(TOKEN_FILE, "f");
        // The name follows the file option as a token of its own, and the adapter list comes last.
        line.word(TOKEN_ALPHANUM_CONSTANT, "settings.txt").adapters({0});
        AdpSettingsParser parser(TOKEN_ADPSETTINGS);
        Parsed parsed(parser.parse(line.list()));
        ASSERT_NE(parsed.list, nullptr);
        ASSERT_EQ(parsed.list->size(), 1u);
        AdpSettingsPo* po = dynamic_cast<AdpSettingsPo*>(parsed.list->get(0));
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->getOperation(), c.operation);
        EXPECT_EQ(po->getFileName(), "settings.txt");
        EXPECT_EQ(po->getAdapter(), 0);
        // The clone comes back as a plain ParsedObject pointer, so it is cast before its own
        // fields are read; a clone of another type would show as null.
        std::unique_ptr<ParsedObject> copy(po->clone());
        AdpSettingsPo* cloned = dynamic_cast<AdpSettingsPo*>(copy.get());
        ASSERT_NE(cloned, nullptr);
        EXPECT_EQ(cloned->getOperation(), c.operation);
        EXPECT_EQ(cloned->getCommandId(), TOKEN_ADPSETTINGS);
        EXPECT_EQ(cloned->getFileName(), "settings.txt");
    }
}

TEST(SettingsFileParsers, VerifyGivesOneObjectPerAdapterEachWithItsOwnName) {
    TokenLine line;
    line.word(TOKEN_ADPSETVERIFY).word(TOKEN_FILE, "f").word(TOKEN_ALPHANUM_CONSTANT, "first.txt");
    // Adapters 0 and 2 leave a gap, so an object numbered by its position instead of its adapter
    // entry would fail.
    line.word(TOKEN_FILE, "f").word(TOKEN_ALPHANUM_CONSTANT, "expected.txt").adapters({0, 2});
    AdpVerifyParser parser(TOKEN_ADPSETVERIFY);
    Parsed parsed(parser.parse(line.list()));
    ASSERT_NE(parsed.list, nullptr);
    ASSERT_EQ(parsed.list->size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        AdpSetVerifyPo* po = dynamic_cast<AdpSetVerifyPo*>(parsed.list->get(i));
        ASSERT_NE(po, nullptr);
        // The later -f wins.
        EXPECT_EQ(po->getFileName(), "expected.txt");
        // Index 0 gives adapter 0 and index 1 gives adapter 2.
        EXPECT_EQ(po->getAdapter(), i * 2);
    }
    // The clone is taken before its source is deleted, so the name read below must be the clone's
    // own text. The freed pointer is then removed, so that nothing walking the list later meets
    // it.
    ParsedObject* copy = parsed.list->get(1)->clone();
    delete parsed.list->get(1);
    parsed.list->remove(1);
    AdpSetVerifyPo* cloned = dynamic_cast<AdpSetVerifyPo*>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getFileName(), "expected.txt");
    EXPECT_EQ(cloned->getAdapter(), 2);
    delete copy;
}

TEST(SettingsFileParsers, FileOptionWithoutItsNameFails) {
    TokenLine line;
    // The constant token is added through bare(), with no text, where the other tests pass a name.
    line.word(TOKEN_ADPSETVERIFY).word(TOKEN_FILE, "f").bare(TOKEN_ALPHANUM_CONSTANT).adapters({0});
    AdpVerifyParser parser(TOKEN_ADPSETVERIFY);
    Parsed parsed(parser.parse(line.list()));
    // Failure is a null list, not an empty one.
    EXPECT_EQ(parsed.list, nullptr);
}
