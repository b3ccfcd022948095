// The command line from the process arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/KarvoManager.h"

namespace {

// Owns writable copies of the words, as the process entry gets them.
class Args {
public:
    explicit Args(std::vector<std::string> words) : storage(std::move(words)) {
        for (std::string& w : storage) {
            pointers.push_back(&w[0]);
        }
    }
    int argc() const { return static_cast<int>(pointers.size()); }
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

std::string joined(std::vector<std::string> words) {
    Args args(std::move(words));
    rewriteHelpWords(args.argc(), args.argv());
    char* line = joinArguments(args.argc(), args.argv());
    std::string text = line ? line : "<null>";
    free(line);
    return text;
}

} // namespace

TEST(Main, JoinsWithOneBlankAfterEachWord) {
    EXPECT_EQ(joined({"arcocli", "/c0/v1", "show"}), "/c0/v1 show ");
    EXPECT_EQ(joined({"arcocli", "-LdInfo", "-L0", "-a0"}), "-LdInfo -L0 -a0 ");
    EXPECT_EQ(joined({"arcocli", ""}), " ");
}

TEST(Main, RewritesHelpWords) {
    EXPECT_EQ(joined({"arcocli", "-h"}), "h ");
    EXPECT_EQ(joined({"arcocli", "-HELP"}), "h ");
    EXPECT_EQ(joined({"arcocli", "-Help", "-?", "-H"}), "h h h ");
    EXPECT_EQ(joined({"arcocli", "help", "-hx"}), "help -hx ");
}

TEST(Main, DetectsObjectHelpFromTheSecondWordOn) {
    struct Case {
        std::vector<std::string> words;
        int expected;
    };
    const Case cases[] = {
        {{"arcocli", "/c0", "show", "help"}, 1},
        {{"arcocli", "/c0", "show", "H"}, 1},
        {{"arcocli", "/c0", "?"}, 1},
        {{"arcocli", "/c0", "show", "help", "legacy"}, 0},
        {{"arcocli", "/c0", "Legacy", "help"}, 0},
        {{"arcocli", "help", "/c0"}, 0}, // the first word is not examined
        {{"arcocli", "/c0", "show", "helpme"}, 0},
        {{"arcocli"}, 0},
    };
    for (const Case& c : cases) {
        Args args(c.words);
        EXPECT_EQ(asksForObjectHelp(args.argc(), args.argv()), c.expected) << c.words.size();
    }
}
