// -CfgVelotierAdd [-rX] -PhysDrv[E:S,...] [-Name N] [WT|WB|ForcedWB] [-assign -Lx,y|-LALL] -aN and
// -Velotier -assign|-remove -Lx,y|-LALL -aN|-a0,1|-aALL: one CfgSSCDAddParsedObject per adapter entry.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"
#include "parsers/SelectionList.h"
#include "parsers/SharedPdList.h" // EnclSlotId and the list helpers

class CfgSSCDAddParsedObject : public ParsedObject {
public:
    enum : u8 { kCreate = 0, kAssign = 1, kRemove = 2 };
    enum : u8 { kWriteBack = 0, kWriteThrough = 1, kForcedWriteBack = 3 };

    // Keeps its own copies of the drive list (null stays null), the name and the logical-drive list.
    CfgSSCDAddParsedObject(u16 commandId, List<EnclSlotId*>* pdList, const char* name, u8 enablePi,
                           u8 raidLevel, u8 writePolicy, u8 mode, SelectionList* ldList, u8 adapter);
    ~CfgSSCDAddParsedObject() override;
    CfgSSCDAddParsedObject(const CfgSSCDAddParsedObject&) = delete;
    CfgSSCDAddParsedObject& operator=(const CfgSSCDAddParsedObject&) = delete;

    ParsedObject* clone() override;

    const char* getName() const { return name.c_str(); }
    u8 getEnablePi() const { return enablePi; }
    // The drives after -PhysDrv in command-line order; null without them or for a malformed list.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }
    u8 getRaidLevel() const { return raidLevel; }
    u8 getWritePolicy() const { return writePolicy; }
    // The logical drives after -assign or -remove, in command-line order (64 where -LALL stood).
    SelectionList* getLdList() { return &ldList; }

    u8 mode; // kCreate, kAssign or kRemove

private:
    u8 enablePi;
    ArrayList<EnclSlotId*>* pdList; // owned
    std::string name;
    u8 raidLevel;
    u8 writePolicy;
    SelectionList ldList;
};

class CfgSSCDParser : public LegacyParser {
public:
    explicit CfgSSCDParser(u16 commandId);
    ~CfgSSCDParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);
    int handleName(List<Token*>* tokens, unsigned char position);
    int handleRaid(List<Token*>* tokens, unsigned char position);
    int handleWritePolicy(List<Token*>* tokens, unsigned char position);
    int handleAssignRemove(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgSSCDParser(commandId); }

private:
    ArrayList<EnclSlotId*>* pdList; // owned
    std::string name;
    u8 raidLevel;
    u8 writePolicy;
    u8 mode;
    SelectionList ldList;
};
