// -AdpFwFlash -f F [-NoSigChk] [-NoVerChk] [-FwType n] -aN|-a0,1,2|-aALL: one AdpFwFlashPo per adapter
// entry. The file and the type are judged by the processor; a type above 255 fails the parse.
#pragma once

#include <string>

#include "parsers/AdapterOnlyParser.h"

class AdpFlashParser : public LegacyParser {
public:
    explicit AdpFlashParser(u16 commandId);
    ~AdpFlashParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // The command word and the two check flags wherever they stand after it.
    int handleCommandWord(List<Token*>* tokens, unsigned char position);
    int handleFile(List<Token*>* tokens, unsigned char position);
    int handleFwType(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPFWFLASH); }
    static Parser* create(unsigned short commandId) { return new AdpFlashParser(commandId); }

private:
    std::string fileName;
    u8 fwType;
    u8 noSigChk;
    u8 noVerChk;
};
