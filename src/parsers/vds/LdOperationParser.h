// -LDCC, -LDInit and -LDBI with one operation word (-Start [-force|-full], -Abort|-Stop, -Suspend, -Resume,
// -ShowProg, -ProgDsply; -LDBI also -Enbl, -Dsbl, -getSetting), -Lx|-L0,1|-LALL -aN|-a0,1|-aALL: one
// LdOperationParsedObject per adapter entry.
#pragma once

#include "parsers/LdObjectsParser.h"
#include "parsers/LdParsedObject.h"

class LdOperationParsedObject : public LdParsedObject {
public:
    LdOperationParsedObject(u16 commandId, SelectionList* ldList, u16 operation, u8 full, u8 force,
                            u8 adapter)
        : LdParsedObject(commandId, ldList, adapter), full(full), force(force), operation(operation) {}
    ~LdOperationParsedObject() override {}

    ParsedObject* clone() override {
        return new LdOperationParsedObject(getCommandId(), getLdList(), operation, full, force, getAdapter());
    }
    u16 getOperation() const { return operation; }

    u8 full;  // 1 with -full: full initialisation
    u8 force; // 1 with -force: a check of a drive never initialised

private:
    u16 operation; // the operation word's token
};

class LdOperationParser : public LdObjectsParser {
public:
    explicit LdOperationParser(u16 commandId);
    ~LdOperationParser() override {}

    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override;
    // At the command word: takes the one operation word the command accepts from the rest of the line.
    int handleOperation(List<Token*>* tokens, unsigned char position);
    int handleFull(List<Token*>* tokens, unsigned char position);
    int handleForce(List<Token*>* tokens, unsigned char position);

    static ArrayList<unsigned short>* getTokens();
    static Parser* create(unsigned short commandId) { return new LdOperationParser(commandId); }

    // Whether the command (TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI) takes the operation word.
    static bool acceptsOperation(u16 command, u16 word);

private:
    u16 operation; // 0 while none was found
    u8 full;
    u8 force;
};
