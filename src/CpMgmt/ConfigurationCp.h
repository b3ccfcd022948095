// The base of the legacy processors that build or change the controller configuration.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class ArraySpaceInfo;
class CfgParsedObject;
class RaidManager;

class ConfigurationCp : public CommandProcessor {
public:
    ConfigurationCp() : raidManager(nullptr), allDrivesSsd(0), anyDriveSsd(0) {}
    bool isDone() override { return true; }
    ~ConfigurationCp() override {}

    // The settings of the parsed command: 0, or -1 without a parsed object (out unchanged).
    int getReadPolicy(CfgParsedObject* parsed, u8* out);
    int getWritePolicy(CfgParsedObject* parsed, u8* out);
    int getIoPolicy(CfgParsedObject* parsed, u8* out);
    int getCachedBadBbu(CfgParsedObject* parsed, u8* out);
    int getEncryptionType(CfgParsedObject* parsed, u8* out);
    // 255 (not -1) without a parsed object.
    int getPowerSavePolicy(CfgParsedObject* parsed, u8* out);
    // The strip size as the base-2 logarithm of its block count (255 when not given): 0, 3 when it is not
    // a power of two, -1 without a parsed object. A block size of 0 becomes 512.
    int getStripSizeExponent(CfgParsedObject* parsed, u8* exponent, u16* blockSize);
    // Deletes every element and the list; 0.
    int deleteOwnedList(List<ArraySpaceInfo*>* list);

protected:
    RaidManager* raidManager;
    u8 allDrivesSsd;
    u8 anyDriveSsd;
};
