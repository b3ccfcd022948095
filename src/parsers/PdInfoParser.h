// -pdInfo -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL: one PdInfoParsedObject per adapter entry, all
// sharing one drive list.
#pragma once

#include "parsers/LegacyParser.h"
#include "raid/EnclSlotId.h"

class PdInfoParser : public LegacyParser {
public:
    explicit PdInfoParser(u16 commandId);
    // Frees a drive list that no parsed object took over.
    ~PdInfoParser() override;

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handlePdInfo(List<Token*>* tokens, unsigned char position);
    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdInfoParser(commandId); }

private:
    ArrayList<EnclSlotId*>* pdList;
    bool handedOver;
};
