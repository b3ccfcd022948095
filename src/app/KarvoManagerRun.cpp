// Runs one command line: tokenise, parse, then the controller loop of either syntax.
#include "core/KarvoManager.h"

#include <cstdio>
#include <memory>

#include "CpMgmt/CpControllerMgmt.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Parser.h"
#include "cmdline/ParserFactory.h"
#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"
#include "cmdline/Tokenizer.h"
#include "core/Messages.h"
#include "core/StrayText.h"
#include "core/json/Output.h"

namespace {

const int kLastController = 250;
const int kAllControllers = 252;

int runList(ArrayList<ParsedObject*>* list) {
    CpControllerMgmt* loop = CpControllerMgmt::getInstance();
    return loop ? loop->execute(list) : -1;
}

// A typed number names one controller; 252 is made only by "call".
bool isValidController(int number) {
    return number >= 0 && number <= kLastController;
}

} // namespace

int KarvoManager::execute(const std::string& line, CmdObject* command) {
    disableFileCopy();
    objectSyntaxRanFlag = 0;
    // A command object made here is this run's until the controller loop takes it; the entries the parse
    // records are this run's in any case (the loop's objects only point to them).
    std::unique_ptr<CmdObject> made;
    if (!command) {
        made.reset(new CmdObject());
        command = made.get();
        if (!command) {
            return -1;
        }
    }
    RecordedEntries recorded;
    const LinkedList<KeyValue*>* entries = command->getObjectList();
    const u32 entriesBefore = entries ? entries->size() : 0;
    Tokenizer* tokenizer = new Tokenizer();
    if (!tokenizer) {
        return -1;
    }
    ArrayList<Token*>* tokens = tokenizer->tokenize(line, command);
    recorded.take(entries, entriesBefore);
    // The parsed line decides the output mode; what the parse held back follows it.
    setOutputMode(command->isObjectSyntax() ? command->getOutputMode() : u32(OUTPUT_MODE_TEXT));
    tokenizer->releaseHeldText(strayTextStream());
    if (!tokens) {
        delete tokenizer;
        return -1;
    }

    if (!command->isObjectSyntax()) {
        Token* first = tokens->get(0);
        ParserFactory* factory = ParserFactory::getInstance();
        Parser* parser = (first && factory) ? factory->createParser(first->getId()) : nullptr;
        if (!parser) {
            delete tokenizer;
            return -1;
        }
        enableFileCopy();
        applyGlobalSwitches(tokens);
        ArrayList<ParsedObject*>* objects = parser->parse(tokens);
        if (!objects) {
            printMessage(MSG_PARSE_FAILED);
            delete parser;
            delete tokenizer;
            return -1;
        }
        delete parser;
        delete tokenizer;
        ++linesRunCount;
        return runList(objects);
    }

    objectSyntaxRanFlag = 1;
    bool fellBack = tokenizer->fellBackToHelp() != 0;
    delete tokenizer;
    setObjectPageLength(command->getPageLength());

    ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(4);
    if (!list) {
        return -1;
    }
    ObjectListView view(command->getObjectList());
    u32 controllers = view.countObjects(TOKEN_OBJ_CONTROLLER);
    if (controllers > 0 && !fellBack) {
        bool all = isAllObjects(view.findOfType(TOKEN_OBJ_CONTROLLER, 0));
        for (u32 i = 0; i < controllers; ++i) {
            KeyValue* entry = view.findOfType(TOKEN_OBJ_CONTROLLER, i);
            int number = all ? kAllControllers : getObjectNumber(entry);
            if (all || isValidController(number)) {
                CmdObject* copy = new CmdObject(command, static_cast<u8>(number));
                if (copy) {
                    list->add(copy);
                }
            } else {
                // The number as written, not cut to a byte.
                int shown = getObjectNumber(entry);
                char description[64];
                snprintf(description, sizeof(description), "Invalid Controller %d ", shown);
                reportControllerStatus(true, description, shown);
            }
        }
    } else {
        list->add(command);
        made.release();
    }
    ++linesRunCount;
    int result = runList(list);
    closeJsonFrame();
    return result;
}
