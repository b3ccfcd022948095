// The SAS phys of a controller as the configuration pages (cfg_pages.cpp) read them.
#pragma once

#include "sim_api.h"
#include "wire/blocks/CfgPageRequest.h"

namespace sim {

// Bytes of a page head: version, length, number, type; extended length (2 bytes) and type.
enum : unsigned { kPageHeadLength = 1, kPageHeadNumber = 2, kPageHeadType = 3, kPageHeadExtType = 6 };

// The phy object of that number, or null.
const Json* findPhy(const Json& ctrl, uint32_t phy);
// SAS phy page 1 of a phy: its head and the phy's error counters.
void buildPhyPage1(const Json& phy, SasPhyPageBlock* page);

} // namespace sim
