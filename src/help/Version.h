// The tool's version text, the version banner and the one-string console print.
#pragma once

#include <cstddef>
#include <string>

#include "core/Types.h"

// Bytes of the version text with its terminating NUL.
constexpr size_t kCliVersionSize = 21;
// The OEM mode of the edition banner and command name.
constexpr u8 kOemModeEdition = 8;

// Copies the version text and its NUL (kCliVersionSize bytes) into out.
void getCliVersion(char* out);
// Prints the text through the console printer (paging, silent mode, console copy file); 0.
u32 printString(const std::string& text);
// The banner of the OEM mode (the edition form in mode 8) with its rights notice line.
std::string versionBanner(u8 oemMode);
// The banner of -Version -Cli with its rights notice line.
std::string cliVersionBanner();
