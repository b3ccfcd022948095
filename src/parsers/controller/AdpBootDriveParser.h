// -AdpBootDrive {-Set|-Unset {-Lx | -physdrv[E:S]}} | -Get -aN|-a0,1,2|-aALL: one parsed object per adapter
// entry, each owning its own copy of the drive list.
#pragma once

#include "cmdline/ParsedObject.h"
#include "parsers/AdapterOnlyParser.h"
#include "parsers/LdObjectsParser.h"
#include "parsers/SharedPdList.h"

class AdpBootDriveParsedObject : public ParsedObject {
public:
    enum : u8 { NO_LD = 255 };

    // Takes a copy of the drive list (null stays null).
    AdpBootDriveParsedObject(u16 commandId, List<EnclSlotId*>* pdList, u16 action, u8 adapter);
    ~AdpBootDriveParsedObject() override;
    AdpBootDriveParsedObject(const AdpBootDriveParsedObject&) = delete;
    AdpBootDriveParsedObject& operator=(const AdpBootDriveParsedObject&) = delete;

    ParsedObject* clone() override;

    // TOKEN_SET, TOKEN_UNSET or TOKEN_GET.
    u16 getAction() const { return action; }
    // The logical drive of -Lx; NO_LD without one.
    u8 getLd() const { return ld; }
    void setLd(u8 value) { ld = value; }
    // The one drive of -physdrv, or null; the object keeps it.
    ArrayList<EnclSlotId*>* getPdList() const { return pdList; }

private:
    u16 action;
    u8 ld;
    ArrayList<EnclSlotId*>* pdList; // owned
};

class AdpBootDriveParser : public LdObjectsParser {
public:
    explicit AdpBootDriveParser(u16 commandId);
    ~AdpBootDriveParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleBootCommandWord(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);
    int handleAction(List<Token*>* tokens, unsigned char position);
    int handleDriveList(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPBOOTDRV); }
    static Parser* create(unsigned short commandId) { return new AdpBootDriveParser(commandId); }

private:
    ArrayList<EnclSlotId*>* pdList; // owned; each parsed object takes its own copy
    u16 action;                     // every line the grammar accepts sets it
};
