// -SecureErase Start Simple|Normal|Thorough [ErasePattern P [ErasePattern P]] [DELETEVD] | Stop | Abort |
// ShowProg | ProgDsply, then -PhysDrv[E0:S0,...] or -Lx|-L0,1,2|-LALL, then -aN|-a0,1,2|-aALL: one
// SecureErasePo per adapter entry. The drive list is shared by every object of the command; each object
// has its own copy of the logical-drive list.
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"
#include "parsers/SharedPdList.h"

class SecureErasePo : public LdParsedObject {
public:
    SecureErasePo(u16 commandId, SelectionList* ldList, u16 action, ArrayList<EnclSlotId*>* pdList,
                  u16 eraseType, u8 patternA, u8 patternB, u8 deleteVd, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), eraseType(eraseType), patternA(patternA),
          patternB(patternB), pdList(pdList), deleteVd(deleteVd), action(action) {
        retainSharedPdList();
    }
    ~SecureErasePo() override { releaseSharedPdList(pdList); }

    ParsedObject* clone() override {
        return new SecureErasePo(getCommandId(), getLdList(), action, pdList, eraseType, patternA, patternB,
                                 deleteVd, getAdapter());
    }

    // TOKEN_START, TOKEN_STOP (also Abort), TOKEN_SHOWPROG or TOKEN_PROGDSPLY.
    u16 getAction() const { return action; }
    // TOKEN_SIMPLE, TOKEN_NORMAL, TOKEN_THOROUGH, or 0 when none was given.
    u16 getEraseType() const { return eraseType; }
    // 0: none given (the erase then uses its default pattern).
    u8 getPatternA() const { return patternA; }
    u8 getPatternB() const { return patternB; }
    // The shared list, null when the command names logical drives: read it, never free it.
    ArrayList<EnclSlotId*>* getPdList() { return pdList; }

    // 1 with DELETEVD: a virtual-drive erase deletes the drive at its end.
    u8 getDeleteVd() const { return deleteVd; }

private:
    u16 eraseType;
    u8 patternA;
    u8 patternB;
    ArrayList<EnclSlotId*>* pdList;
    u8 deleteVd;
    u16 action;
};

class SecureEraseParser : public LdObjectsParser {
public:
    explicit SecureEraseParser(u16 commandId);
    // Frees a drive list that no parsed object took over.
    ~SecureEraseParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleAction(List<Token*>* tokens, unsigned char position);
    int handlePattern(List<Token*>* tokens, unsigned char position);
    int handleDeleteVd(List<Token*>* tokens, unsigned char position);
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new SecureEraseParser(commandId); }

private:
    u8 deleteVd;
    ArrayList<EnclSlotId*>* pdList;
    bool handedOver;
    u16 action;
    u8 patternA;
    u8 patternB;
    u16 eraseType;
};
