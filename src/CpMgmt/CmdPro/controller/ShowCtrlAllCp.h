// /cx show all: the complete controller report. The information sections come from the adapter, the
// summaries after them from the controller show; each section is tried even after a failed one.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class ShowCtrlAllCp : public ObCliRootCp {
public:
    explicit ShowCtrlAllCp(unsigned short variant);
    ~ShowCtrlAllCp() override {}

    // 1 when a section failed (the last failed section's row is the detailed status), else 0; the
    // status of the opening or of the information read when one of those failed.
    int process(CpController* unit, ParsedObject* parsed) override;

    // A strip-size code as the report shows it: "512Bytes" for 0, else 2^(code-1) KB as a size text.
    static std::string stripSizeText(u8 code);

private:
    // A section's failure: its row replaces the detailed status.
    void sectionFailed(u8 status, const char* fallbackText);

    bool failed;
};
