// Forwarding header: the command objects live with the parsed-object base.
#pragma once

// CmdObject, KeyValue and ObjectListView live with the parsed-object base.
#include "cmdline/ParsedObject.h"
