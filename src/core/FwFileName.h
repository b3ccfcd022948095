// What the name of a drive or enclosure firmware file tells: its kind and whether it is of the
// deprecated kind. Both read the extension of the last path component, so a dot in a folder name
// ("./fw/disk.dfw") does not count.
#pragma once

#include <string>

#include "core/Types.h"

// The text from the last '.' of the last path component on, or "" without one.
std::string fwFileExtension(const std::string& path);
// The extension starts with ".dlp" or ".DLP".
bool isDeprecatedFwFile(const std::string& path);
// 0 and the kind of the extension's first four characters, or -1 for an unknown one.
int fwFileKind(const std::string& path, u8* kind);
