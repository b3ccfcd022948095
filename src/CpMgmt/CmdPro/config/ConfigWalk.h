// The drive-group walk of the configuration reports, shared by -CfgDsply and the mirror view (vds/).
#pragma once

#include "core/List.h"
#include "core/Types.h"

class DiskGroup;

namespace cfgwalk {

enum WalkKind {
    kWholeConfig,  // every drive group (token 47)
    kVelotierOnly, // only the SSD-cache arrays
    kMirror,       // a mirror's configuration: drives numbered by their position in the array, and an
                   // SSD-cache array without its drives
};
// The drive groups as the configuration reports print them, with the drives' failures reported for
// controller number adapter: 0, the status where it stopped, or that of the first drive not read.
int walk(List<DiskGroup*>* groups, WalkKind kind, int adapter);

} // namespace cfgwalk
