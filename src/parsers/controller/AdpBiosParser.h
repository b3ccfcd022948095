// -AdpBIOS -Enbl|-Dsbl|-SOE|-BE|-EnblAutoSelectBootLd|-DsblAutoSelectBootLd|-Dsply -aN|-a0,1,2|-aALL: one
// parsed object per adapter entry, carrying the action word.
#pragma once

#include "parsers/ActionWordParser.h"
#include "parsers/AdapterOnlyParser.h"

ACTION_PARSED_OBJECT(AdpBiosParsedObject);

class AdpBiosParser : public ActionWordParser<AdpBiosParsedObject> {
public:
    explicit AdpBiosParser(u16 commandId);

    static ArrayList<unsigned short>* getTokens() { return singleTokenList(TOKEN_ADPBIOS); }
    static Parser* create(unsigned short commandId) { return new AdpBiosParser(commandId); }
};
