// The controller command loop: runs the parsed commands of a run once per addressed controller.
#pragma once

#include "core/List.h"
#include "core/Types.h"

class Controller;
class ControllerId;
class CpController;
class ParsedObject;

class CpControllerMgmt {
public:
    static CpControllerMgmt* getInstance();
    virtual ~CpControllerMgmt() {}

    // Takes ownership of the list and its objects. 0, -1, the controller count for the count command,
    // or a failing status: that of the first failing unit of a legacy line, of the last of an object line.
    int execute(ArrayList<ParsedObject*>* list);
    // One unit per controller for an all-controllers object (the caller owns them); deletes the object.
    // Null when none.
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* parsed);

private:
    CpControllerMgmt();
    CpControllerMgmt(const CpControllerMgmt&) = delete;
    CpControllerMgmt& operator=(const CpControllerMgmt&) = delete;

    void ensureControllers(u16 commandId);
    Controller* findController(u8 number, ArrayList<Controller*>* list);
    // Creates and numbers every controller unless some exist already; false when there are none.
    bool createAllControllers(u16 commandId);
    // The number of units the all-controllers expansion makes, without copying any parsed object.
    int countControllers();
    // The unit of the object's controller; it then owns the object. Null when none.
    CpController* getOneCpController(ParsedObject* parsed);
    // Gives the controller the next number of the run.
    void numberController(Controller* controller);
    void release();

    ArrayList<ControllerId*>* controllerIds;
    ArrayList<Controller*>* controllers;
    // The last number given in this run; -1 before the first.
    int lastNumber;
    // How many ids from the first one have been tried this run; an id that gave no controller is not
    // tried again.
    u32 triedIds;
};
