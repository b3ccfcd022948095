// ZQ -AddVd|-RemVd|-AddCdev [-force]|-RemCdev|-OnlineVd <devList>, ZQ -VdList|-CdevList
// [-Configured|-Unconfigured], ZQ -ConfigInfo|-PerfStats|-VelotierOHCLConfiguration,
// ZQ -ZephcardInfo -iN|-iALL: one parsed object for adapter 0.
#pragma once

#include <string>
#include <vector>

#include "parsers/AdapterOnlyParser.h"
#include "parsers/LegacyParser.h"

class TarnCmdParser : public LegacyParser {
public:
    explicit TarnCmdParser(u16 commandId);
    ~TarnCmdParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;

    int handleSubCommand(List<Token*>* tokens, unsigned char position);
    int handleIndex(List<Token*>* tokens, unsigned char position);
    int handleAllIndices(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_TARN); }
    static Parser* create(unsigned short commandId) { return new TarnCmdParser(commandId); }

    // The non-empty pieces of a colon-separated device list, in order.
    static std::vector<std::string> splitDeviceList(const std::string& text);

private:
    u8 commandClass;
    u8 subCommand;
    u8 index;
    std::vector<std::string> names;
    u8 configured;
    u8 force;
    u8 all;
    u8 cardInfo;
};
