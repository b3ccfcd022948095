// The SSD cache association both syntaxes edit: the controller's SSD-cache virtual drive and the list of
// target ids it caches, read and written as one record.
#pragma once

#include <vector>

#include "core/Types.h"

class Adapter;
class RaidManager;
class VirtualDisk;

namespace ssc {

// The first SSD-cache virtual drive of the sorted virtual-drive list; null when there is none.
VirtualDisk* findCacheVd(RaidManager* manager);
// The target ids associated with the SSD-cache drive of that target id: 0, or the read's status.
int readAssociation(RaidManager* manager, u8 cacheTarget, std::vector<u8>* targets);
// Writes the whole record for the targets (the 12-byte header alone for none): the write's status.
int writeAssociation(Adapter* adapter, const std::vector<u8>& targets);
// Whether the list holds the target.
bool holds(const std::vector<u8>& targets, u8 target);

} // namespace ssc
