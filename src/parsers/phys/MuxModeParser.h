// -AdpGetConnectorMode and -AdpSetConnectorMode -Internal|-External|-Auto, each with
// -ConnectorN|-Connector0,1|-ConnectorAll -aN|-a0,1,2|-aALL: one parsed object per adapter entry,
// carrying the mode word and its own copy of the connector list.
#pragma once

#include "cmdline/ParsedObject.h"
#include "core/List.h"
#include "parsers/LegacyParser.h"
#include "parsers/SelectionList.h"

class MuxModeParsedObject : public ParsedObject {
public:
    // Stands for every connector of the controller.
    static constexpr u8 kAllConnectors = 255;

    // Copies the entries of connectors; the caller keeps its list.
    MuxModeParsedObject(u16 commandId, u16 mode, SelectionList* connectors, u8 adapter);
    ~MuxModeParsedObject() override {}

    ParsedObject* clone() override;
    // The mode word's token id; 0 for the get command.
    u16 getMode() const { return mode; }
    u8 getMuxCount() const { return u8(muxList.size()); }
    // kAllConnectors past the end of the list.
    u8 getMux(u8 index);
    // Every connector: -ConnectorAll came first, or the list is empty.
    bool namesAllConnectors() const { return muxList.size() == 0 || muxList.startsWithAll(); }

private:
    u16 mode;
    SelectionList muxList;
};

class MuxModeParser : public LegacyParser {
public:
    explicit MuxModeParser(u16 commandId);
    ~MuxModeParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleCommandWord(List<Token*>* tokens, unsigned char position);
    int handleMode(List<Token*>* tokens, unsigned char position);
    // -Connector and its numbers; a number above 255 fails the parse.
    int handleConnector(List<Token*>* tokens, unsigned char position);
    int handleAllConnectors(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new MuxModeParser(commandId); }

private:
    SelectionList muxList;
    u16 mode;
};
