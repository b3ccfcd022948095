// The key rule both syntaxes hold keys and passphrases to: length, the four classes, and the bytes that
// count for the length only.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/CmdPro/security/SecurityKeyRules.h"

TEST(SecurityKeyRules, LengthAndClasses) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"Abc#1234", true},                       // 8
        {"Abc#123", false},                       // 7
        {"Abc#1234" + std::string(24, 'x'), true}, // 32
        {"Abc#1234" + std::string(25, 'x'), false}, // 33
        {"abc#1234", false},                      // no upper-case letter
        {"ABC#1234", false},                      // no lower-case letter
        {"Abc#defg", false},                      // no digit
        {"Abcd1234", false},                      // no symbol
        {"Abc 1234x", false},                     // a blank is no symbol
        {"Abc\xe9" "1234x", false},               // nor a byte above 127
        {"Abc 123~", true},                       // ~ is one; the blank counts for the length
        {"Ab1`\x7f\x7f\x7f\x7f", true},              // 127 counts for the length only
        {"Ab1`\x7f\x7f\x7f", false},
        {std::string("Ab1@\0\0\0\0", 8), true},   // control bytes count for the length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkKeyText(c.text, "Passphrase"), c.valid);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.empty(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(printed.rfind("Passphrase is case-sensitive.  It must be between eight", 0), 0u) << printed;
        }
    }
}
