// -PdFwDownload [offline] {[SataBridge] -PhysDrv[E0:S0,...] | [ForceActivate] -EncdevId[id,...]} -f F
// [Mode n] -aN|-a0,1,2|-aALL: one PdFwDownloadPo per adapter entry, all sharing one target list.
#pragma once

#include <string>

#include "parsers/firmware/PdFwDownloadPo.h"
#include "parsers/SharedPdListParser.h"

class PdFwDownloadParser : public SharedPdListParser {
public:
    explicit PdFwDownloadParser(u16 commandId);

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleSataBridge(List<Token*>* tokens, unsigned char position);
    int handleOffline(List<Token*>* tokens, unsigned char position);
    int handleForceActivate(List<Token*>* tokens, unsigned char position);
    int handleEncdevId(List<Token*>* tokens, unsigned char position);
    int handleEncdevIdList(List<Token*>* tokens, unsigned char position);
    int handleMode(List<Token*>* tokens, unsigned char position);
    int handleModeValue(List<Token*>* tokens, unsigned char position);

    // The device ids of a bracketed list, each as an enclosure id with slot 0 (the caller owns list and
    // entries); null for a null text or an id above 65535, which no device has.
    static ArrayList<EnclSlotId*>* parseEncdevIdList(const char* text);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PdFwDownloadParser(commandId); }

protected:
    bool checkParsed() override;

private:
    int setFlag(List<Token*>* tokens, unsigned char position, u16 id, u8* flag);

    PdFwDownloadPo::Options options;
    std::string fileName;
};
