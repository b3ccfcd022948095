// The legacy parser base: a token-handler table keyed by token id, the adapter selection that every
// legacy command ends with, and the default handler for tokens nobody expects.
#pragma once

#include "cmdline/CBFunctor.h"
#include "cmdline/Parser.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "core/List.h"
#include "core/Types.h"

class ParsedObject;
class Token;

// A handler takes the token list and the position of its token; 0 to go on, -1 on an error.
typedef CBFunctor2wRet<List<Token*>*, unsigned char, int> ParserHandler;

// The command gate every parse asks first; it admits every command.
bool parserEnabled(List<Token*>* syntaxTemplate, List<Token*>* tokens);

class LegacyParser : public Parser {
public:
    enum : u8 { HANDLER_CAPACITY = 40 };

    ~LegacyParser() override;

    // Runs the handlers over the token list: 0, or the first non-zero handler result.
    int parseTokens(List<Token*>* tokens);
    // The handler registered last for the id, else the default handler.
    ParserHandler findHandler(u16 id) const;
    List<Token*>* getSyntaxTemplate() const { return syntaxTemplate; }
    ArrayList<unsigned char>& getAdapterList() { return adapterList; }
    u16 getCommandId() const { return commandId; }

    int handleCommandWord(List<Token*>* tokens, unsigned char position);
    int handleAdapter(List<Token*>* tokens, unsigned char position);
    int handleAllAdapters(List<Token*>* tokens, unsigned char position);
    int handleUnexpected(List<Token*>* tokens, unsigned char position);

    // Consumes the token at the position when it has the id: 0, else -1.
    static int consumeToken(List<Token*>* tokens, unsigned char position, u16 id);

protected:
    explicit LegacyParser(u16 commandId);

    void registerHandler(u16 id, const ParserHandler& handler);
    template <class D> void registerMember(u16 id, D* self, int (D::*member)(List<Token*>*, unsigned char)) {
        registerHandler(id, makeFunctor((ParserHandler*)nullptr, *self, member));
    }
    // Appends one keyword of the usage text to the syntax template.
    void addTemplateWord(u16 id, const char* word);

    // Consumes the option at the position and the number tokens after it, handing each value to take
    // (0 to go on, -1 to stop): 0, or -1 for another option, a number without value or a refused one.
    template <class Take>
    static int consumeNumbers(List<Token*>* tokens, unsigned char position, u16 optionId, Take take) {
        if (consumeToken(tokens, position, optionId) != 0) {
            return -1;
        }
        for (u32 i = u32(position) + 1; i < tokens->size(); ++i) {
            Token* number = tokens->get(i);
            if (!number || number->getId() != TOKEN_NUMBER) {
                break;
            }
            TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
            if (!value || take(value->getValue()) != 0) {
                return -1;
            }
            number->setProcessed(1);
        }
        return 0;
    }

    // Consumes the option at the position and the count number tokens right after it into values: 0, or
    // -1 for fewer numbers, a number without value or one above 255 (which would name another item).
    static int consumeByteNumbers(List<Token*>* tokens, unsigned char position, u16 optionId, u8* values,
                                  u32 count);

    // One new PO(commandId, rest..., adapter) per adapter entry, in list order.
    template <class PO, class... Rest> ArrayList<ParsedObject*>* buildPerAdapter(const Rest&... rest) {
        ArrayList<ParsedObject*>* objects = new ArrayList<ParsedObject*>(adapterList.size());
        if (!objects) {
            return nullptr;
        }
        for (u32 i = 0; i < adapterList.size(); ++i) {
            ParsedObject* po = new PO(commandId, rest..., adapterList.get(i));
            if (po) {
                objects->add(po);
            }
        }
        return objects;
    }

    List<Token*>* syntaxTemplate;
    ArrayList<unsigned char> adapterList;
    u16 commandId;

private:
    LegacyParser(const LegacyParser&) = delete;
    LegacyParser& operator=(const LegacyParser&) = delete;

    struct HandlerEntry {
        u16 tokenId;
        ParserHandler handler;
    };

    u8 handlerCount;
    HandlerEntry handlers[HANDLER_CAPACITY];
    ParserHandler defaultHandler;
};

// The token at a position, or null past the end of the list.
Token* tokenAt(List<Token*>* tokens, u32 position);
