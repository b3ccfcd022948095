// The -PdFwDownload parser: the two target forms, the flags and the mode per adapter, the shared
// target list, and the lines it refuses (offline, a deprecated file, another mode, a device id past 16
// bits).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cmdline/TokenCodes.h"
#include "core/Selectors.h"
#include "parsers/ParserTestUtil.h"
#include "parsers/firmware/PdFwDownloadParser.h"

using fwtest::ParsedLine;

namespace {

typedef std::vector<std::pair<int, int>> Targets;

Targets targetsOf(PdFwDownloadPo* po) {
    Targets out;
    for (u32 i = 0; i < po->getPdList()->size(); ++i) {
        out.push_back({po->getPdList()->get(i)->getEnclId(), po->getPdList()->get(i)->getSlot()});
    }
    return out;
}

TEST(PdFwDownloadParser, CommandWord) {
    EXPECT_EQ(fwtest::idsOf(PdFwDownloadParser::getTokens()), std::vector<int>{TOKEN_PDFWDOWNLOAD});
}

TEST(PdFwDownloadParser, TargetsFlagsAndMode) {
    struct Case {
        const char* line;
        const char* file;
        u8 sataBridge, forceActivate, encdevId;
        u32 mode;
        Targets targets;
        std::vector<int> adapters;
    } cases[] = {
        {"-PdFwDownload -PhysDrv[32:1] -f fw.bin -a0", "fw.bin", 0, 0, 0, 7, {{32, 1}}, {0}},
        {"-PdFwFlash -PhysDrv[32:1,32:2] -f fw.bin -a0,1", "fw.bin", 0, 0, 0, 7, {{32, 1}, {32, 2}}, {0, 1}},
        {"-PdFwDownload -SataBridge -PhysDrv[252:3] -f fw.dab -Mode 5 -aALL", "fw.dab", 1, 0, 0, 5, {{252, 3}},
         {ADAPTER_ALL}},
        {"-PdFwDownload -EncdevId[5,6] -f fw.bin -Mode 5 -a0", "fw.bin", 0, 0, 1, 5, {{5, 0}, {6, 0}}, {0}},
        {"-PdFwDownload -ForceActivate -EncdevId[65535] -f fw.bin -Mode 7 -a0", "fw.bin", 0, 1, 1, 7,
         {{65535, 0}}, {0}},
        {"-PdFwDownload -PhysDrv[32:1] -f fw.Dlp -a0", "fw.Dlp", 0, 0, 0, 7, {{32, 1}}, {0}},
        {"-PdFwDownload -PhysDrv[32:1] -f ./fw.dlp/disk -a0", "./fw.dlp/disk", 0, 0, 0, 7, {{32, 1}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedLine p(c.line);
        ASSERT_TRUE(p.parsed);
        ASSERT_NE(p.objects, nullptr);
        ASSERT_EQ(p.objects->size(), c.adapters.size());
        for (u32 a = 0; a < p.objects->size(); ++a) {
            PdFwDownloadPo* po = dynamic_cast<PdFwDownloadPo*>(p.objects->get(a));
            ASSERT_NE(po, nullptr);
            EXPECT_EQ(po->getCommandId(), TOKEN_PDFWDOWNLOAD);
            EXPECT_EQ(po->getAdapter(), c.adapters[a]);
            EXPECT_EQ(po->getFileName(), c.file);
            EXPECT_EQ(po->getSataBridge(), c.sataBridge);
            EXPECT_EQ(po->getForceActivate(), c.forceActivate);
            EXPECT_EQ(po->getEncdevId(), c.encdevId);
            EXPECT_EQ(po->getOffline(), 0);
            EXPECT_EQ(po->getMode(), c.mode);
            EXPECT_EQ(targetsOf(po), c.targets);
            EXPECT_EQ(po->getPdList(), dynamic_cast<PdFwDownloadPo*>(p.objects->get(0))->getPdList())
                << "one list for every object";
        }
    }
}

TEST(PdFwDownloadParser, RefusedLines) {
    const char* lines[] = {
        "-PdFwDownload -Offline -PhysDrv[32:1] -f fw.bin -a0",
        "-PdFwDownload -PhysDrv[32:1] -f fw.bin -Mode 6 -a0",
        "-PdFwDownload -PhysDrv[32:1] -f fw.dlp -a0",
        "-PdFwDownload -PhysDrv[32:1] -f fw.DLP -a0",
        "-PdFwDownload -PhysDrv[32:1] -f fw.dlpx -a0",
        // The dot of the folder does not hide the file's own extension.
        "-PdFwDownload -PhysDrv[32:1] -f ./fw.dlp -a0",
        "-PdFwDownload -PhysDrv[32:1] -f ./fw/disk.dlp -a0",
        // Cut to 16 bits, 65788 would name device 252.
        "-PdFwDownload -EncdevId[65788] -f fw.bin -a0",
        "-PdFwDownload -EncdevId[5,70000] -f fw.bin -a0",
    };
    for (const char* line : lines) {
        ParsedLine p(line);
        EXPECT_TRUE(p.parsed) << line;
        EXPECT_EQ(p.objects, nullptr) << line;
    }
}

TEST(PdFwDownloadParser, ClonesShareTheTargetsUntilTheLastGoes) {
    ParsedLine p("-PdFwDownload -PhysDrv[32:1] -f fw.bin -aALL");
    ASSERT_NE(p.objects, nullptr);
    ASSERT_EQ(p.objects->size(), 1u);
    PdFwDownloadPo* po = dynamic_cast<PdFwDownloadPo*>(p.objects->get(0));
    ASSERT_NE(po, nullptr);
    ParsedObject* first = po->clone();
    ParsedObject* second = po->clone();
    delete first;
    PdFwDownloadPo* kept = dynamic_cast<PdFwDownloadPo*>(second);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(targetsOf(kept), (Targets{{32, 1}}));
    EXPECT_EQ(kept->getFileName(), "fw.bin");
    delete second;
    EXPECT_EQ(targetsOf(po), (Targets{{32, 1}}));
}

} // namespace
