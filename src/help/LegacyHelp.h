// The legacy usage text and per-command help pages: rows of text printed one message-1 call each, with
// the command name put for "%s" and nothing else formatted.
#pragma once

#include <string>

#include "core/Types.h"

// The OEM mode of the passphrase wording of the drive-security lines.
constexpr u8 kOemModePassphrase = 2;
// Longest topic kept: the 52-byte topic buffer less its NUL.
constexpr size_t kLegacyTopicMax = 51;

// "Karvo2" in the edition mode, else "arcocli".
const char* legacyCommandName(u8 oemMode);
// The usage text with the command name given and the security wording of the OEM mode.
void printLegacyUsage(const char* commandName, u8 oemMode);
// The flash-card page of a normalised topic; nothing for any other topic.
void printZqHelp(const char* commandName, const char* topic, u8 oemMode);
// One page by its printer name (printPdListHelp ...); false when there is none.
bool printLegacyPage(const char* printer, const char* commandName, u8 oemMode);
// The topic cut to kLegacyTopicMax characters, one leading dash dropped, ASCII letters upper-cased.
std::string normaliseLegacyTopic(const std::string& topic);
// What a help command prints after the banner for the topic as typed: the usage for an empty topic,
// the page of a keyword, the usage for A and a digit, nothing for another short topic, else the two
// unmatched-topic lines.
void printLegacyHelpTopic(const std::string& topic, const char* commandName, u8 oemMode);

// The keyword table, for its tests: the number of keywords and the i-th keyword (null past the end).
u32 legacyTopicCount();
const char* legacyTopicKeyword(u32 index);
