// The parser shape of the commands that take exactly one action word before the adapter selection: the
// parsed object carries the action word's token id.
#pragma once

#include <initializer_list>

#include "cmdline/ParsedObject.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "parsers/LegacyParser.h"

template <class Self> class ActionParsedObject : public ParsedObject {
public:
    ActionParsedObject(u16 commandId, u16 action, u8 adapter)
        : ParsedObject(commandId, adapter), action(action) {}
    ~ActionParsedObject() override {}

    ParsedObject* clone() override { return new Self(getCommandId(), action, getAdapter()); }
    // The token id of the action word; 0 when none was read.
    u16 getAction() const { return action; }

private:
    u16 action;
};

#define ACTION_PARSED_OBJECT(Name)                                                                           \
    class Name : public ActionParsedObject<Name> {                                                           \
    public:                                                                                                  \
        Name(u16 commandId, u16 action, u8 adapter)                                                          \
            : ActionParsedObject<Name>(commandId, action, adapter) {}                                        \
    }

template <class PO> class ActionWordParser : public LegacyParser {
public:
    ArrayList<ParsedObject*>* parse(List<Token*>* tokens) override {
        if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) == -1) {
            return nullptr;
        }
        return buildPerAdapter<PO>(action);
    }

    // At the command word: takes the action word that follows it; a second one is an error. Other words
    // are left to their own handlers.
    int handleActionWord(List<Token*>* tokens, unsigned char position) {
        if (consumeToken(tokens, position, commandId) != 0) {
            return -1;
        }
        for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
            Token* token = tokens->get(i);
            if (!token || !isAction(token->getId())) {
                continue;
            }
            token->setProcessed(1);
            if (action != 0) {
                return -1;
            }
            action = token->getId();
        }
        return 0;
    }

protected:
    enum : u8 { MAX_ACTIONS = 8 };

    // The token id of the action word read; 0 while none was.
    u16 getAction() const { return action; }

    // commandWord and the action words with their usage spellings, in template order.
    struct Word {
        u16 id;
        const char* text;
    };
    ActionWordParser(u16 commandId, const char* commandWord, std::initializer_list<Word> actionWords)
        : LegacyParser(commandId), action(0), actionCount(0) {
        addTemplateWord(commandId, commandWord);
        for (const Word& w : actionWords) {
            addTemplateWord(w.id, w.text);
            if (actionCount < MAX_ACTIONS) {
                actions[actionCount++] = w.id;
            }
        }
        addTemplateWord(TOKEN_ALL_ADAPTER, "aAll");
        addTemplateWord(TOKEN_ADAPTER, "a");
        registerMember(commandId, this, &ActionWordParser::handleActionWord);
    }

private:
    bool isAction(u16 id) const {
        for (u8 i = 0; i < actionCount; ++i) {
            if (actions[i] == id) {
                return true;
            }
        }
        return false;
    }

    u16 action; // 0 while none was read
    u16 actions[MAX_ACTIONS];
    u8 actionCount;
};
