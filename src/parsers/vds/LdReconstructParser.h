// -LDRecon {-Start -rX [-Add|-Rmv -PhysDrv[E:S,...]]}|-Suspend|-Resume|-ShowProg|-ProgDsply -Lx [-force] -aN:
// one LdReconstructParsedObject per adapter entry.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/LdObjectsParser.h"
#include "parsers/SharedPdList.h" // EnclSlotId and the list helpers

class LdReconstructParsedObject : public ParsedObject {
public:
    enum : u16 { kNone = 0xFFFF };
    enum : u8 { kNoRaidLevel = 0xFF };

    // Keeps its own copy of the drive list.
    LdReconstructParsedObject(u16 commandId, List<EnclSlotId*>* pdList, u16 operation, u16 driveAction, u8 ld,
                              u8 raidLevel, u8 force, u8 adapter);
    ~LdReconstructParsedObject() override;

    ParsedObject* clone() override;

    u16 getOperation() const { return operation; }
    u16 getDriveAction() const { return driveAction; } // TOKEN_ADD, TOKEN_RMV or kNone
    u8 getLd() const { return ld; }
    u8 getRaidLevel() const { return raidLevel; } // kNoRaidLevel without -r
    // The drives to add or remove, in command-line order; null without -PhysDrv.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }

    u8 force; // 1 with -force

private:
    u16 operation;
    u16 driveAction;
    u8 ld;
    u8 raidLevel;
    ArrayList<EnclSlotId*>* pdList; // owned
};

class LdReconstructParser : public LdObjectsParser {
public:
    explicit LdReconstructParser(u16 commandId);
    ~LdReconstructParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handleRaid(List<Token*>* tokens, unsigned char position);
    int handleDriveAction(List<Token*>* tokens, unsigned char position);
    int handleOperation(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdReconstructParser(commandId); }

private:
    ArrayList<EnclSlotId*>* pdList; // owned
    u16 operation;
    u16 driveAction;
    u8 raidLevel;
    u8 force;
};
