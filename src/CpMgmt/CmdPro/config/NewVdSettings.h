// The settings of a new virtual drive's plan that the creation commands share.
#pragma once

#include "core/Types.h"

class Adapter;
class CfgParsedObject;
class ConfigurationCp;
class RaidManager;
class UnConfiguredVd;

namespace newvd {

const u8 kNotGiven = 0xFF;
const u8 kEncryptionSecure = 3;
const u8 kEncryptionFde = 1;
const u8 kMediaSsd = 1;
// Power-save policies as parsed.
const u8 kPowerSaveDefault = 0;
const u8 kPowerSaveMaximum = 2;
const u8 kPowerSaveMaximumWithoutCaching = 6;
const u8 kPowerSaveNone = 0xFE;
const u8 kPowerSaveNotGiven = 25;

// Whether the parsed power-save policy is one of the two maximum ones.
bool isMaximumPowerSave(u8 policy);
// The protection-information setting of the plan for the parsed flag.
u8 piSetting(u8 enablePi);

// Whether the controller's OEM mode takes the encryption type; false after "Invalid input".
bool checkEncryptionForOemMode(Adapter* adapter, u8 type);
// Whether the controller can give the new drive protection information when asked: 0, the support
// read's status, or -1 after its message.
int checkPiSupport(Adapter* adapter, u8 enablePi);
// The size set, then replaced by the size the plan really makes of it.
void setActualSize(UnConfiguredVd* plan, u64 size);

// The firmware code of a user's RAID level: 0, 1, 5, 6, 32, 33, 34, or 255 for any other.
u8 raidLevelCode(int level);
// Secure encryption is sent as FDE.
u8 encryptionCode(u8 type);
// The parsed strip size for drives of sectorSize bytes (0 counts as 512), or the plan's default kept at
// its size in bytes: 0, or 3 for a strip that is no power-of-two multiple of the sector.
int applyStripSize(ConfigurationCp* cp, UnConfiguredVd* plan, CfgParsedObject* parsed, u16 sectorSize);
// The parsed write, read, I/O and bad-battery policies, each when given.
void applyPolicies(UnConfiguredVd* plan, CfgParsedObject* parsed);
// Turns the drive write cache off for solid-state drives where the controller blocks changing it: 0, or
// the status of the failed read after its message.
int applyDriveWriteCache(Adapter* adapter, UnConfiguredVd* plan, u8 solidState);
// A size of 512-byte blocks in sectors of sectorSize bytes (0: unchanged).
u64 toSectors(u64 blocks, u16 sectorSize);

// Whether the controller takes another virtual drive on fresh drives: 0 with *possible set, or the
// check's status after MSG_OPERATION_FAILED.
int checkFreshVdPossible(RaidManager* manager, int number, u8* possible);
// Adds the new drive to the association of the controller's SSD-cache volume and prints the outcome:
// 0; -1 after a refusal's message; 1 when the association cannot be read; the status of a failed
// controller-information read; else the write's status as a byte.
int associateWithSsdCache(RaidManager* manager, int number, u8 targetId);

} // namespace newvd
