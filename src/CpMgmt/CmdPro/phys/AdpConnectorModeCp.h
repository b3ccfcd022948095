// -AdpGetConnectorMode and -AdpSetConnectorMode: the mode (internal, external, automatic) of the listed
// connectors or of all of them.
#pragma once

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class MuxModeParsedObject;

class AdpConnectorModeCp : public CommandProcessor {
public:
    ~AdpConnectorModeCp() override {}

    // 0; -1 without the parsed object, the manager, the adapter or a connector; else the failing
    // status. A set that fails for one connector writes nothing.
    int process(CpController* unit, ParsedObject* parsed) override;

    // "Internal", "External", "Auto"; "Unknown" for another mode.
    static const char* getModeText(u8 mode);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    int getModes(Adapter* adapter, int number, ArrayList<u8>& connectors);
    int setModes(Adapter* adapter, int number, u8 mode, ArrayList<u8>& connectors);
};
