// The drive list that all parsed objects of one drive command share (the objects built by the parser and
// the per-controller clones alike). One process-wide count of live sharing objects decides when the list
// goes: the destructor that brings it to 0 deletes the list and its items.
#pragma once

#include "core/List.h"
#include "core/Types.h"
#include "core/EnclSlotId.h"

extern i32 pdListUserCount;

// Every constructor of a sharing class calls this.
void retainSharedPdList();
// Every destructor of a sharing class calls this with its list.
void releaseSharedPdList(ArrayList<EnclSlotId*>* list);
// Deletes the items and the list (a parse that fails before any object took the list).
void deleteEnclSlotList(ArrayList<EnclSlotId*>* list);
// A new list of new items with the same enclosures and slots, in order, for an object that owns its own;
// null for null.
ArrayList<EnclSlotId*>* copyEnclSlotList(List<EnclSlotId*>* source);
