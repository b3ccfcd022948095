// The controller flash parser: the file, the two check flags wherever they stand, the firmware type (a
// value above 255 fails the parse rather than naming another type), one object per adapter, and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/firmware/AdpFlashParser.h"
#include "parsers/firmware/AdpFwFlashPo.h"
#include "parsers/ParserTestUtil.h"

using fwtest::ParsedLine;

namespace {

// Also names the parser's own code, so its registration is linked into this binary in every build.
TEST(AdpFlashParser, ServesItsCommandWord) {
    EXPECT_EQ(fwtest::idsOf(AdpFlashParser::getTokens()), std::vector<int>{TOKEN_ADPFWFLASH});
    std::unique_ptr<Parser> parser(AdpFlashParser::create(TOKEN_ADPFWFLASH));
    EXPECT_NE(parser, nullptr);
}

TEST(AdpFlashParser, FileFlagsTypeAndAdapters) {
    struct Case {
        const char* line;
        const char* file;
        u8 noSigChk;
        u8 noVerChk;
        u8 fwType;
        std::vector<int> adapters;
    } cases[] = {
        {"-AdpFwFlash -f fw.rom -a0", "fw.rom", 0, 0, 0, {0}},
        {"-AdpFwFlash -f fw.rom -NoVerChk -NoSigChk -a0,1", "fw.rom", 1, 1, 0, {0, 1}},
        {"-AdpFwFlash -f fw.rom -NoSigChk -FwType 1 -aALL", "fw.rom", 1, 0, 1, {ADAPTER_ALL}},
        {"-AdpFwFlash -f /tmp/images/fw.rom -NoVerChk -FwType 255 -a0", "/tmp/images/fw.rom", 0, 1, 255, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 a = 0; a < p.objects->size(); ++a) {
            AdpFwFlashPo* po = dynamic_cast<AdpFwFlashPo*>(p.objects->get(a));
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_ADPFWFLASH);
            EXPECT_EQ(po->getFileName(), c.file);
            EXPECT_EQ(po->getNoSigChk(), c.noSigChk);
            EXPECT_EQ(po->getNoVerChk(), c.noVerChk);
            EXPECT_EQ(po->getFwType(), c.fwType);
            EXPECT_EQ(po->getAdapter(), c.adapters[a]);
        }
    }
}

TEST(AdpFlashParser, TypeAbove255FailsTheParse) {
    for (const char* line : {"-AdpFwFlash -f fw.rom -FwType 256 -a0", "-AdpFwFlash -f fw.rom -FwType 257 -a0"}) {
        SCOPED_TRACE(line);
        ParsedLine p(line);
        EXPECT_EQ(p.objects, nullptr);
    }
}

TEST(AdpFlashParser, CopiesKeepTheirFields) {
    AdpFwFlashPo po(TOKEN_ADPFWFLASH, "a.rom", 1, 0, 1, 3);
    std::unique_ptr<AdpFwFlashPo> copy(dynamic_cast<AdpFwFlashPo*>(po.clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFileName(), "a.rom");
    EXPECT_EQ(copy->getNoSigChk(), 1);
    EXPECT_EQ(copy->getNoVerChk(), 0);
    EXPECT_EQ(copy->getAdapter(), 3);
    EXPECT_EQ(copy->getFwType(), 1);
}

} // namespace
