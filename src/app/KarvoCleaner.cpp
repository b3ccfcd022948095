// Releases the run's process-wide controller state when the run ends.
#include "core/KarvoManager.h"

#include "ctrl/ControllerMgmt.h"

namespace {

const i8 kDefaultKind = -1; // kind 255

} // namespace

KarvoCleaner::~KarvoCleaner() {
    ControllerMgmt::getInstance(kDefaultKind);
    ControllerMgmt::releaseSupportedIds();
}
