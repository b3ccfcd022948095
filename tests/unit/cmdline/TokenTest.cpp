// Tokens and the token list.
#include <gtest/gtest.h>

#include "cmdline/Scanner.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"

namespace {

int liveValues = 0;

struct CountedValue : TokenValue {
    CountedValue() { ++liveValues; }
    ~CountedValue() override { --liveValues; }
    std::string toString() const override { return "counted"; }
};

TEST(Token, ValuesAndFlags) {
    Token number(TOKEN_NUMBER, new TokenValueInt(0));
    EXPECT_EQ(TOKEN_NUMBER, number.getId());
    EXPECT_EQ(0, number.isProcessed());
    EXPECT_EQ("0", number.getValue()->toString());
    EXPECT_EQ(0, static_cast<TokenValueInt*>(number.getValue())->getValue());
    number.setProcessed(1);
    EXPECT_EQ(1, number.isProcessed());
    Token word(TOKEN_ALL_ADAPTER, new TokenValueStr("aALL"));
    EXPECT_EQ("aALL", static_cast<TokenValueStr*>(word.getValue())->getString());
    EXPECT_EQ("-12", TokenValueInt(-12).toString());
}

TEST(Token, ListDeletionFreesEveryValueOnce) {
    ArrayList<Token*>* list = new ArrayList<Token*>(4);
    for (int i = 0; i < 9; ++i)
        list->add(new Token(TOKEN_NUMBER, new CountedValue()));
    EXPECT_EQ(9, liveValues);
    deleteTokenList(list);
    EXPECT_EQ(0, liveValues);
    deleteTokenList(nullptr);
}

} // namespace
