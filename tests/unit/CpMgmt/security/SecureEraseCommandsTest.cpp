// The drive-security legacy commands end to end through the real program and the simulator's packet
// trace: the erase mode and patterns each line puts in the mailbox, and lines that must send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

namespace {

class SecureEraseCommands : public ::testing::Test {
protected:
    SecureEraseCommands() { files.writeText(testsupport::readFile(testsupport::fixturePath("sed.json"))); }

    // Runs the program with the words of the line; its exit code.
    int run(const std::vector<std::string>& words) {
        std::vector<std::string> args{testsupport::buildDir() + "/arcocli"};
        args.insert(args.end(), words.begin(), words.end());
        testsupport::ChildResult result = testsupport::runProgram(args, files.dir.path(), {});
        EXPECT_FALSE(result.timedOut);
        out = result.out;
        return result.exitCode;
    }
    // Mailbox bytes [from, from + count) of the one packet sent with the opcode, as lower-case hex.
    std::string mboxBytes(u32 opcode, size_t from, size_t count) {
        std::vector<std::string> sent = files.fields(opcode, "mbox");
        EXPECT_EQ(sent.size(), 1u) << std::hex << opcode;
        if (sent.size() != 1 || sent[0].size() < 2 * (from + count)) {
            return "";
        }
        std::string hex = sent[0].substr(2 * from, 2 * count);
        std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::tolower(c); });
        return hex;
    }

    testsupport::SimFiles files;
    std::string out;
};

TEST_F(SecureEraseCommands, EraseModeAndPatternsReachTheMailbox) {
    struct Case {
        std::vector<std::string> words;
        u32 opcode;
        size_t count; // mailbox bytes from byte 4
        const char* bytes;
    };
    const Case cases[] = {
        {{"-SecureErase", "Start", "Normal", "ErasePattern", "01001101", "ErasePattern", "11110000",
          "-PhysDrv[252:7]", "-a0"},
         kOpPdEraseStart, 3, "014df0"},
        {{"-SecureErase", "Start", "Simple", "-PhysDrv[252:7]", "-a0"}, kOpPdEraseStart, 3, "00aa55"},
        {{"-SecureErase", "Start", "Thorough", "ErasePattern", "00000000", "ErasePattern", "00001111",
          "-PhysDrv[252:7]", "-a0"},
         kOpPdEraseStart, 3, "020f55"},
        {{"-SecureErase", "Start", "Thorough", "DELETEVD", "-L1", "-a0"}, kOpLdEraseStart, 4, "02aa5501"},
        {{"-SecureErase", "Start", "Normal", "ErasePattern", "10000001", "-L0", "-a0"}, kOpLdEraseStart, 4,
         "01815500"},
    };
    const std::string machine = files.state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[2] + " " + c.words.back());
        files.writeText(machine);
        files.clearTrace();
        EXPECT_EQ(run(c.words), 0) << out;
        EXPECT_EQ(mboxBytes(c.opcode, 4, c.count), c.bytes) << out;
    }
}

// Refused before anything is sent: the retired word, a missing -Force, ProgDsply.
TEST_F(SecureEraseCommands, LinesThatSendNothing) {
    const std::vector<std::string> lines[] = {
        {"-PDReprovision", "-PhysDrv[252:6]", "-Force", "-a0"},
        {"-PDInstantSecureErase", "-PhysDrv[252:6]", "-a0"},
        {"-PDInstantSecureErase", "-PhysDrv[252:7]", "-a0"},
        {"-SecureErase", "ProgDsply", "-PhysDrv[252:7]", "-a0"},
    };
    for (const auto& words : lines) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        files.clearTrace();
        run(words);
        for (u32 opcode : {kOpPdSecureErase, kOpPdSecureEraseForced, kOpPdEraseStart}) {
            EXPECT_TRUE(files.packetsOf(opcode).empty()) << std::hex << opcode;
        }
    }
}

} // namespace
