// The parsed -EncInfo / -EncStatus (59 or 109) command for one adapter.
#pragma once

#include "parsers/PlainParsedObject.h"

PLAIN_PARSED_OBJECT(EncInfoParsedObject);
