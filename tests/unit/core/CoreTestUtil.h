// Helpers of the core unit tests.
#pragma once

#include <string>

#include "support/TestSupport.h"

namespace coretest {

using testsupport::readFile;

} // namespace coretest
