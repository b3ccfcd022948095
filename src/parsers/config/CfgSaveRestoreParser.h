// -CfgSave|-AdpCfgSave|-CfgRestore|-AdpCfgRestore -f F -aN: one CfgSaveRestorePo per adapter entry.
#pragma once

#include <string>

#include "parsers/LegacyParser.h"

// Collects the file name while parse runs the handlers, then gives it to the parsed objects, which
// keep their own copies and so do not depend on the parser's lifetime.
class CfgSaveRestoreParser : public LegacyParser {
public:
    explicit CfgSaveRestoreParser(u16 commandId);
    ~CfgSaveRestoreParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // Either command word.
    int handleCommand(List<Token*>* tokens, unsigned char position);
    int handleFile(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new CfgSaveRestoreParser(commandId); }

private:
    // Empty until handleFile stores the word given with -f.
    std::string fileName;
};
