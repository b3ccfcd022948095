// The global switches of a command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/KarvoManager.h"
#include "core/KrPrint.h"
#include "core/List.h"
#include "core/Log.h"

namespace {

struct Word {
    u16 id;
    bool isNumber;
    i32 number;
    const char* text;
};

Word num(i32 v) {
    return {TOKEN_NUMBER, true, v, ""};
}
Word word(u16 id, const char* text = "") {
    return {id, false, 0, text};
}

class GlobalSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        clearTokens();
    }
    void clearTokens() {
        while (tokens.size() > 0) {
            delete tokens.get(0);
            tokens.remove(0);
        }
    }
    void reset() {
        KrPrint* printer = KrPrint::getInstance();
        printer->setMode(3);
        printer->setPageLines(0);
        printer->setFileName("QuelSAS.log");
        setAppLogMode(LOG_MODE_APPEND);
        setDebugLogMode(LOG_MODE_APPEND);
        appLogger().setNewFile(0);
        debugLogger().setNewFile(0);
        setDebugLogLevel(0);
        setAppLogFile("./Karvo.log");
    }
    // Applies the switches of the words; returns the processed flags as a string of 0 and 1.
    std::string apply(const std::vector<Word>& words) {
        for (const Word& w : words) {
            TokenValue* value = w.isNumber ? static_cast<TokenValue*>(new TokenValueInt(w.number))
                                           : new TokenValueStr(w.text);
            tokens.add(new Token(w.id, value));
        }
        KarvoManager::getInstance()->applyGlobalSwitches(&tokens);
        std::string flags;
        for (u32 i = 0; i < tokens.size(); ++i) {
            flags += tokens.get(i)->isProcessed() ? '1' : '0';
        }
        return flags;
    }
    ArrayList<Token*> tokens;
};

} // namespace

TEST_F(GlobalSwitchesTest, PageForms) {
    struct Case {
        std::vector<Word> words;
        std::string flags;
        u8 pageLines;
    };
    const Case cases[] = {
        {{word(TOKEN_ADPALLINFO), word(TOKEN_ADAPTER, "a0"), word(TOKEN_PAGEBRK, "page")}, "001", 24},
        {{word(TOKEN_ADPALLINFO), word(TOKEN_PAGEBRK, "page"), num(40)}, "011", 40},
        {{word(TOKEN_ADPALLINFO), word(TOKEN_PAGEBRK, "page"), word(TOKEN_EQUAL, "="), num(40)}, "0111", 40},
        {{word(TOKEN_ADPALLINFO), word(TOKEN_PAGE, "page"), num(300)}, "011", 44},
        {{word(TOKEN_ADPALLINFO), word(TOKEN_PAGEBRK, "page"), word(TOKEN_EQUAL, "="),
          word(TOKEN_ALPHANUM_CONSTANT, "x")},
         "0111",
         0},
    };
    for (const Case& c : cases) {
        reset();
        clearTokens();
        EXPECT_EQ(apply(c.words), c.flags);
        EXPECT_EQ(KrPrint::getInstance()->getPageLines(), c.pageLines) << c.flags;
    }
}

TEST_F(GlobalSwitchesTest, SilentLogFilesAndLevel) {
    std::string flags =
        apply({word(TOKEN_ADPALLINFO), word(TOKEN_ADAPTER, "a0"), word(TOKEN_SILENT, "Silent"),
               word(TOKEN_APP_LOG_FILE_NAME, "AppLogFile"), word(TOKEN_ALPHANUM_CONSTANT, "/tmp/copy.txt"),
               word(TOKEN_SET_LOG_LEVEL, "SetDbgLevel"), num(9), word(TOKEN_SET_LOG_FILE_NAME, "LogFile"),
               word(TOKEN_ALPHANUM_CONSTANT, "app.log")});
    EXPECT_EQ(flags, "001111111");
    KrPrint* printer = KrPrint::getInstance();
    EXPECT_EQ(printer->getMode(), KrPrint::MODE_FILE_COPY);
    EXPECT_EQ(printer->getFileName(), "/tmp/copy.txt");
    EXPECT_EQ(debugLogger().getMinLevel(), 4);
    EXPECT_EQ(appLogger().getFileName(), "app.log");
}

TEST_F(GlobalSwitchesTest, ValueOfTheWrongKindIsTakenWithoutEffect) {
    EXPECT_EQ(apply({word(TOKEN_ADPALLINFO), word(TOKEN_SET_LOG_LEVEL), word(TOKEN_ALPHANUM_CONSTANT, "high"),
                     word(TOKEN_SET_LOG_FILE_NAME), num(5)}),
              "01111");
    EXPECT_EQ(debugLogger().getMinLevel(), 0);
    EXPECT_EQ(appLogger().getFileName(), "./Karvo.log");
}

TEST_F(GlobalSwitchesTest, NoLogAndNewFile) {
    EXPECT_EQ(apply({word(TOKEN_ADPALLINFO), word(TOKEN_NOLOG), word(TOKEN_APPENDLOGFILE)}), "011");
    EXPECT_EQ(getAppLogMode(), LOG_MODE_OFF);
    EXPECT_EQ(getDebugLogMode(), LOG_MODE_OFF);
    EXPECT_EQ(KrPrint::getInstance()->getMode(), KrPrint::MODE_CONSOLE);

    reset();
    clearTokens();
    EXPECT_EQ(apply({word(TOKEN_ADPALLINFO), word(TOKEN_NEWLOGFILE)}), "01");
    EXPECT_EQ(getAppLogMode(), LOG_MODE_NEW_FILE);
    EXPECT_EQ(appLogger().getNewFile(), 1u);
    EXPECT_EQ(debugLogger().getNewFile(), 1u);
}
