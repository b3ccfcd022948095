// -LDViewMirror, -LDBreakMirror and -LDJoinMirror -DataSrc <val> [-force], each with -Lx|-L0,1,2|-Lall
// -aN: one LdMirrorParsedObject per adapter entry with the line's command id.
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

class LdMirrorParsedObject : public LdParsedObject {
public:
    // 255: -DataSrc not given.
    static const u8 kNoDataSource = 255;

    LdMirrorParsedObject(u16 commandId, SelectionList* ldList, u8 dataSource, u8 force, u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), force(force), dataSource(dataSource) {}
    ~LdMirrorParsedObject() override {}

    ParsedObject* clone() override {
        return new LdMirrorParsedObject(getCommandId(), getLdList(), dataSource, force, getAdapter());
    }
    // 0 from the drive to the mirror, 1 from the mirror to the drive.
    u8 getDataSource() const { return dataSource; }
    u8 getForce() const { return force; }

private:
    u8 force; // 1 with -force
    u8 dataSource;
};

class LdMirrorParser : public LdObjectsParser {
public:
    explicit LdMirrorParser(u16 commandId);
    ~LdMirrorParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    int handleForce(List<Token*>* tokens, unsigned char position);
    // -DataSrc and its number, once; a number above 255 fails.
    int handleDataSource(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdMirrorParser(commandId); }

private:
    u8 dataSource;
    u8 force;
};
