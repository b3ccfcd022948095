// The virtual-drive lines of the legacy reports, shared by the VD and configuration reports.
#pragma once

class VirtualDisk;

// The virtual drive's report text; when its information record cannot be read, the read-failure line
// of controller number adapter instead, its status going to *firstFailure when that holds none yet.
void reportVd(VirtualDisk* vd, int adapter, int* firstFailure);
