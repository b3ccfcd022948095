// The parsed -LDGetNum / -PDGetNum (22 or 31) command for one adapter.
#pragma once

#include "parsers/PlainParsedObject.h"

PLAIN_PARSED_OBJECT(ObjNumberParsedObject);
