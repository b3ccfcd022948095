// Small helpers the legacy drive and logical-drive processors share.
#pragma once

class CpController;

// The number of the unit's controller as the messages show it (255 without one).
int cpControllerNumber(CpController* unit);
