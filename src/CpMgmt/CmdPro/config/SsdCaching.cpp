// The SSD-cache association of one virtual drive, shared by /cx add vd and /cx/vx set ssdcaching.
#include "CpMgmt/CmdPro/config/SsdCaching.h"

#include "CpMgmt/CmdPro/config/AddVDCp.h"

int setVdSsdCaching(u8 targetId, u8 enable, CpController* unit) {
    AddVDCp association;
    return association.setSsdCaching(targetId, enable, unit);
}
