// Lifting a virtual drive's blocked access, as the legacy commands report it.
#pragma once

class VirtualDisk;

// Sends the removal (for every drive when allDrives) and prints its outcome: the adapter-wide success
// line for all drives, the drive's success line, or its failure line. The removal's status.
int removeBlockedAccessReported(VirtualDisk* vd, bool allDrives, int number, int targetId);
