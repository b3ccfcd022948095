// The parsed -CfgFreeSpaceinfo (52) command for one adapter.
#pragma once

#include "parsers/PlainParsedObject.h"

PLAIN_PARSED_OBJECT(FreeSpaceInfoParsedObject);
