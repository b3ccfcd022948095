// The "FOREIGN CONFIGURATION" section, shared by /cx/fall show and the controller shows (/cx show [all]).
#pragma once

class ObjectListView;

// The foreign command's summary (its topology with "all" in the objects) added to the running command's
// response data, run as the foreign processor of the given sub-command id: 0 (also without foreign
// configurations, adding nothing), -1 when the foreign configurations cannot be read. Refreshes the
// configuration manager.
int addForeignSummary(unsigned short variant, ObjectListView& objects);
