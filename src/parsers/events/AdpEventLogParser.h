// -AdpEventLog: clear, log information, listings by starting point or the latest n with class words and
// "-f file", and -GetCCIncon with "-f file" and logical drives; one parsed object per adapter entry.
#pragma once

#include <string>

#include "parsers/AdapterOnlyParser.h"
#include "parsers/LdObjectsParser.h"

class AdpEventLogParser : public LdObjectsParser {
public:
    explicit AdpEventLogParser(u16 commandId);
    ~AdpEventLogParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleOperation(List<Token*>* tokens, unsigned char position);
    // "-f" and the file name, kept in the parser.
    int handleFile(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPEVENTLOG); }
    static Parser* create(unsigned short commandId) { return new AdpEventLogParser(commandId); }

    const std::string& getFileName() const { return fileName; }
    u8 getOperation() const { return operation; }
    u8 getClassFilter() const { return classFilter; }
    u16 getEventCount() const { return eventCount; }

private:
    std::string fileName;
    u8 operation;
    u8 classFilter;
    u16 eventCount;
};
