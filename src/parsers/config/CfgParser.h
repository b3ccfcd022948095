// The options every command that creates virtual drives shares: RAID level, policies, strip size, sizes,
// drive lists, hot spares, after-LD, encryption, power saving and the cache flag.
#pragma once

#include "parsers/config/CfgAddParsedObject.h"
#include "parsers/LegacyParser.h"

class CfgParser : public LegacyParser {
public:
    enum : u8 { NOT_GIVEN = 0xFF, POWER_SAVE_NOT_GIVEN = 25 };
    enum : u16 { STRIP_NOT_GIVEN = 0xFFFF };
    // Largest numbers of takeOptionNumber: what fits a byte field, a 16-bit field, or any number.
    enum : u32 { kLargestByte = 0xFF, kLargestWord = 0xFFFF, kAnyNumber = 0xFFFFFFFF };

    ~CfgParser() override;

    int handleWord(List<Token*>* tokens, unsigned char position);
    int handleNumberOption(List<Token*>* tokens, unsigned char position);
    int handleSize(List<Token*>* tokens, unsigned char position);
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handleCache(List<Token*>* tokens, unsigned char position);
    // ENBLPI and FORCE, for the subclasses that take them.
    int handleFlag(List<Token*>* tokens, unsigned char position);

    // Consumes the option at the position and the number after it: 0 with the value, else -1 (the option
    // stays consumed), also for a number above largest: cut to its field it would name another value.
    static int takeOptionNumber(List<Token*>* tokens, unsigned char position, u16 optionId, u32 largest,
                                u32* value);

protected:
    explicit CfgParser(u16 commandId);
    // One CfgAddParsedObject per adapter entry, with copies of the lists.
    ArrayList<ParsedObject*>* buildAddObjects();

    u8 raidLevel;
    u8 readPolicy;   // RA 0, NORA 2
    u8 writePolicy;  // WB 0, WT 1
    u8 ioPolicy;     // cached 0, direct 1
    u8 cachedBadBbu; // 1 keeps write caching with a bad battery
    u16 stripSize;   // KB
    u8 afterLd;
    u8 encryptionType;
    u8 powerSavePolicy;
    SizeList sizes;
    SpanList* spans; // null until the first drive list
    PdIdList hotSpares;
    u8 nextListIsHotSpares;
    u8 cache;
    u8 force;
    u8 enablePi;

private:
    // A word that stores a value and takes nothing after it.
    struct WordSetting {
        u16 token;
        u8 CfgParser::*field;
        u8 value;
    };
    static const WordSetting* findWord(u16 token);
};
