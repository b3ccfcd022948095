// The firmware download of drives and enclosure devices (sim/fw_download.cpp).
#pragma once

#include "sim_api.h"

namespace sim {

// ATA PASS-THROUGH(12) carrying DOWNLOAD MICROCODE.
int ataDownloadMicrocode(ScsiCall& call);

} // namespace sim
