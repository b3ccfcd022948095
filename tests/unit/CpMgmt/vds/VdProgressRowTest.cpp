// The progress row of the virtual-drive show: which field, bit and texts each operation takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CpMgmt/CmdPro/vds/ShowVdInfoCp.h"
#include "support/JsonProbe.h"
#include "wire/blocks/LdInfo.h"

namespace {

struct ProgressCase {
    const char* what;
    u8 operation;
    u32 active;
    u8 paused;
    u16 value;
    u16 elapsed;
    const char* expected; // members after "VD", "name=value|..."
};

LdProgressBlock record(const ProgressCase& c) {
    LdProgressBlock p;
    std::memset(&p, 0, sizeof p);
    p.active = c.active;
    p.paused[0] = c.paused;
    p.ccProgress = p.bgiProgress = p.initProgress = p.reconProgress = c.value;
    p.reconElapsed = c.elapsed;
    return p;
}

std::string flat(const json::Object& row) {
    std::string out;
    for (json::Object::const_iterator it = row.Begin(); it != row.End(); ++it) {
        out += (out.empty() ? "" : "|") + it->name + "=" + probe::text(it->element);
    }
    return out;
}

const ProgressCase kCases[] = {
    {"cc half", ShowVdInfoCp::kProgressCc, LD_ACTIVE_CC, 0, 32767, 0,
     "VD=3|Operation=CC|Progress%=49|Status=In progress"},
    {"cc done", ShowVdInfoCp::kProgressCc, LD_ACTIVE_CC, 0, 65535, 0,
     "VD=3|Operation=CC|Progress%=100|Status=Completed"},
    {"another bit only", ShowVdInfoCp::kProgressCc, LD_ACTIVE_BGI, 0, 100, 0,
     "VD=3|Operation=CC|Progress%=-|Status=Not in progress"},
    {"init never paused", ShowVdInfoCp::kProgressInit, 0, LD_ACTIVE_INIT, 100, 0,
     "VD=3|Operation=INIT|Progress%=-|Status=Not in progress"},
    {"bgi paused", ShowVdInfoCp::kProgressBgi, 0, LD_ACTIVE_BGI, 100, 0,
     "VD=3|Operation=BGI|Progress%=-|Status=Paused"},
    {"migrate elapsed", ShowVdInfoCp::kProgressMigrate, LD_ACTIVE_RECON, 0, 0, 3725,
     "VD=3|Operation=Migrate|Progress%=0|Status=In progress|Time Elapsed=01:02:05"},
    {"migrate longest", ShowVdInfoCp::kProgressMigrate, LD_ACTIVE_RECON, 0, 0, 65535,
     "VD=3|Operation=Migrate|Progress%=0|Status=In progress|Time Elapsed=18:12:15"},
    {"migrate idle", ShowVdInfoCp::kProgressMigrate, 0, 0, 0, 3725,
     "VD=3|Operation=Migrate|Progress%=-|Status=Not in progress"},
    {"unknown code", 3, LD_ACTIVE_CC, 0, 100, 0, "VD=3"},
};

TEST(VdProgressRow, FieldsBitsAndTexts) {
    for (const ProgressCase& c : kCases) {
        json::Object row;
        ShowVdInfoCp::addVdProgressRow(3, record(c), c.operation, row);
        EXPECT_EQ(flat(row), c.expected) << c.what;
    }
}

} // namespace
