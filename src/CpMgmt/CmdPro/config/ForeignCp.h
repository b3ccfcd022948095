// Foreign configurations of a controller (/cx/fall show [all] | import [preview] | del): the summary,
// the topology and the import preview, the import and the delete; also the "FOREIGN CONFIGURATION"
// section that the controller summaries add to their response.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"

class ObjectListView;
class RmCfg;

// The drive-security state the foreign commands consult: the lock-key bits are read only when the
// controller supports drive security.
struct ForeignSecurity {
    u8 supported = 0;
    u8 lockKeyAssigned = 0;
    u8 lockKeyFailedOnBoot = 0;

    void read(Adapter* adapter);
};

class ForeignCp : public ObCliRootCp {
public:
    explicit ForeignCp(unsigned short variant);
    ~ForeignCp() override {}

    // The command status, 0 for success.
    int process(CpController* unit, ParsedObject* parsed) override;

    // Adds the section to the response data: 0 (also without foreign configurations, adding nothing),
    // -1 when the foreign configurations cannot be read. Refreshes the configuration manager. With "all"
    // in the objects: the foreign topology instead.
    int showForeignSummary(ObjectListView& objects, u8 recount);

private:
    // Fields, escrow key, count and the /fall check; non-zero ends the command with that status.
    int prepare(ObjectListView& objects);
    int importForeign();
    int deleteForeign();
    // The after-import view of every foreign configuration; a failed read ends the command.
    int readAllForeign(RmCfg** cfg);
    int showImportPreview();
    int showForeignTopology();
    int finish(int status, const std::string& text);
    // The drive-group count, the locked-drive count when there are any, and success.
    int finishWithTotals(u32 groups, u32 lockedPds);

    ForeignSecurity security;
    u8 foreignCount;
    u8 allSelected;
    u8 piSupported;
    Adapter* adapter; // the manager's; valid until its next refresh
};
