// The parsed -CfgDsply / -CfgVelotierDsply (47 or 127) command for one adapter.
#pragma once

#include "parsers/PlainParsedObject.h"

PLAIN_PARSED_OBJECT(CfgDsplyParsedObject);
