// -PerfMon -Start [-Interval N] | -Stop | -Abort | -GetResults [-Format csv] -f file -aN|-a0,1,2|-aALL:
// one PerfMonParsedObject per adapter entry with the action, the option given and its value, and the
// results file.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"
#include "parsers/LegacyParser.h"

class PerfMonParsedObject : public ParsedObject {
public:
    enum : u8 { ACTION_START = 0, ACTION_STOP = 1, ACTION_GET_RESULTS = 2 };
    enum : u8 { OPTION_NONE = 0, OPTION_INTERVAL = 3, OPTION_FORMAT = 4 };
    enum : u16 { FORMAT_CSV = 5 };

    PerfMonParsedObject(u16 commandId, u8 action, u8 optionCode, u16 optionValue, const std::string& fileName,
                        u8 adapter)
        : ParsedObject(commandId, adapter), action(action), optionCode(optionCode), optionValue(optionValue),
          fileName(fileName) {}
    ~PerfMonParsedObject() override {}

    ParsedObject* clone() override {
        return new PerfMonParsedObject(getCommandId(), action, optionCode, optionValue, fileName, getAdapter());
    }
    u8 getAction() const { return action; }
    u8 getOptionCode() const { return optionCode; }
    // The interval (1 to 1440 minutes) with OPTION_INTERVAL, FORMAT_CSV with OPTION_FORMAT, else 0.
    u16 getOptionValue() const { return optionValue; }
    // Empty without -f.
    std::string getFileName() const { return fileName; }

private:
    u8 action;
    u8 optionCode;
    u16 optionValue;
    std::string fileName;
};

class PerfMonParser : public LegacyParser {
public:
    enum : u16 { MAX_INTERVAL = 1440 };

    explicit PerfMonParser(u16 commandId);
    ~PerfMonParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // The action words and the options with the value that follows them.
    int handleOption(List<Token*>* tokens, unsigned char position);
    int handleFile(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new PerfMonParser(commandId); }

private:
    u8 action;
    u8 optionCode;
    u16 optionValue;
    bool fileGiven;
};
