// The parsed -LdPdInfo (27) command for one adapter.
#pragma once

#include "parsers/PlainParsedObject.h"

PLAIN_PARSED_OBJECT(LdPdInfoParsedObject);
