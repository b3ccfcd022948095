// Foreign configurations of a controller (/cx/fall): here the "FOREIGN CONFIGURATION" section that the
// controller summaries add to their response.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class ObjectListView;

class ForeignCp : public ObCliRootCp {
public:
    explicit ForeignCp(unsigned short variant);
    ~ForeignCp() override {}

    // The /cx/fall command itself is not served yet: "Un-supported command".
    int process(CpController* unit, ParsedObject* parsed) override;

    // Adds the section to the response data: 0 (also without foreign configurations, adding nothing),
    // -1 when the foreign configurations cannot be read. Refreshes the configuration manager.
    int showForeignSummary(ObjectListView& objects, u8 recount);

private:
    u8 foreignCount;
};
