// The headers of the sub-processor classes of SubProcessors.def.
#pragma once
#include "CpMgmt/CmdPro/SwBbuCp.h"
#include "CpMgmt/CmdPro/SwCtPrCp.h"
