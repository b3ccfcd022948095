#pragma once

// CmdObject, KeyValue and ObjectListView live with the parsed-object base.
#include "cmdline/ParsedObject.h"
