// -PDCpyBk -Start -PhysDrv[E0:S0,E1:S1] | -Stop|-Abort|-Suspend|-Resume|-ShowProg|-ProgDsply -PhysDrv[E0:S0]
// -aN|-a0,1,2|-aALL: one parsed object per adapter entry with the action word and its own copy of the
// drive list, in command-line order (for -Start the source, then the destination). The processor counts
// the drives.
#pragma once

#include "parsers/ActionWordParser.h"
#include "parsers/AdapterOnlyParser.h"
#include "parsers/PdIdListObject.h"

class PdCopyBackParsedObject : public ParsedObject {
public:
    // Takes a copy of the drive list (null gives an empty one).
    PdCopyBackParsedObject(u16 commandId, List<PdIdListObject*>* drives, u16 action, u8 adapter);
    // An object without drives (the shape the action-word parser builds).
    PdCopyBackParsedObject(u16 commandId, u16 action, u8 adapter)
        : PdCopyBackParsedObject(commandId, nullptr, action, adapter) {}
    ~PdCopyBackParsedObject() override;
    PdCopyBackParsedObject(const PdCopyBackParsedObject&) = delete;
    PdCopyBackParsedObject& operator=(const PdCopyBackParsedObject&) = delete;

    ParsedObject* clone() override;

    // TOKEN_START, TOKEN_STOP (also -Abort), TOKEN_SUSPEND, TOKEN_RESUME, TOKEN_SHOWPROG or TOKEN_PROGDSPLY.
    u16 getAction() const { return action; }
    ArrayList<PdIdListObject*>* getDrives() const { return drives; }

private:
    ArrayList<PdIdListObject*>* drives; // owned, never null
    u16 action;
};

class PdCopyBackParser : public ActionWordParser<PdCopyBackParsedObject> {
public:
    explicit PdCopyBackParser(u16 commandId);
    ~PdCopyBackParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_PDCPYBK); }
    static Parser* create(unsigned short commandId) { return new PdCopyBackParser(commandId); }

private:
    ArrayList<PdIdListObject*> drives; // owned entries
};
