// The settings of a new logical drive, shared by the configuration-add parsed objects.
#pragma once

#include "cmdline/ParsedObject.h"

class CfgParsedObject : public ParsedObject {
public:
    CfgParsedObject(u16 commandId, u8 raidLevel, u8 readPolicy, u8 writePolicy, u8 ioPolicy, u8 cachedBadBbu,
                    u16 stripSize, u8 encryptionType, u8 powerSavePolicy, u8 adapter)
        : ParsedObject(commandId, adapter), raidLevel(raidLevel), readPolicy(readPolicy),
          writePolicy(writePolicy), ioPolicy(ioPolicy), cachedBadBbu(cachedBadBbu), stripSize(stripSize),
          encryptionType(encryptionType), powerSavePolicy(powerSavePolicy) {}
    ~CfgParsedObject() override {}

    u8 raidLevel;
    u8 readPolicy;  // RA 0, NORA 2
    u8 writePolicy; // WB 0, WT 1
    u8 ioPolicy;    // cached 0, direct 1
    u8 cachedBadBbu;
    u16 stripSize;      // KB; 0 or 0xFFFF when not given
    u8 encryptionType;  // FDE 1, CtrlBased 2, Secure 3
    u8 powerSavePolicy; // Default 0, Automatic 1, Maximum 2, MaximumWithoutCaching 6, None 0xFE
};
