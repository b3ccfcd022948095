// The controller command loop: runs the parsed commands of a run once per addressed controller.
#include "CpMgmt/CpControllerMgmt.h"

#include <cstdio>

#include "CpMgmt/CommandTraits.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "cmdline/TokenCodes.h"
#include "core/ExitStatus.h"
#include "core/KarvoManager.h"
#include "core/Messages.h"
#include "core/json/Output.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerExplorer.h"
#include "ctrl/ControllerId.h"
#include "ctrl/ControllerMgmt.h"

namespace {

const i8 kDefaultManagementKind = -1; // kind 255

// A controller missing because the list read failed makes the run fail with the read's status.
int failedListStatus(int result) {
    int status = ControllerExplorer::getInstance()->getListStatus();
    return status != 0 ? status : result;
}

// Accepts null, so callers can pass a list that was never made. The controllers behind the units
// are left alone.
void deleteUnits(ArrayList<CpController*>* units) {
    if (!units) {
        return;
    }
    for (u32 i = 0; i < units->size(); ++i) {
        delete units->get(i);
    }
    delete units;
}

} // namespace

// Both registrations must come before the first command, because units and processors are looked
// up in what they fill.
CpControllerMgmt::CpControllerMgmt()
    : controllerIds(nullptr), controllers(nullptr), lastNumber(-1), triedIds(0) {
    registerCpControllerKinds();
    registerObjectSyntaxProcessors();
}

// One instance carries the controller lists and the numbering; release() empties them at the end
// of a run so that the next one starts afresh.
CpControllerMgmt* CpControllerMgmt::getInstance() {
    static CpControllerMgmt instance;
    return &instance;
}

// Discovery runs once per run. If it gives no list, controllerIds stays null and a later call
// tries again, so callers must test it afterwards.
void CpControllerMgmt::ensureControllers(u16) {
    if (controllerIds) {
        return;
    }
    ControllerMgmt* management = ControllerMgmt::getInstance(kDefaultManagementKind);
    if (!management) {
        printMessage(MSG_NO_CONTROLLER_MANAGEMENT);
        return;
    }
    controllerIds = management->discover();
}

// Matches the number given by numberController, not the position in the list: the two differ as
// soon as the first number is not 0.
Controller* CpControllerMgmt::findController(u8 number, ArrayList<Controller*>* list) {
    if (!list) {
        return nullptr;
    }
    for (u32 i = 0; i < list->size(); ++i) {
        Controller* c = list->get(i);
        ControllerId* id = c ? c->getControllerId() : nullptr;
        if (id && id->getIndex() == number) {
            return c;
        }
    }
    return nullptr;
}

// Only the first controller's offset counts; the others follow without gaps. If the first number
// works out as 4, the next controllers get 5 and 6. Numbers therefore depend on the order of
// creation, and a controller without an id uses none up.
void CpControllerMgmt::numberController(Controller* controller) {
    ControllerId* id = controller->getControllerId();
    if (!id) {
        return;
    }
    u8 number =
        lastNumber < 0 ? u8(getControllerIndexBase() + controller->getIndexOffset()) : u8(lastNumber + 1);
    id->setIndex(number);
    lastNumber = number;
}

bool CpControllerMgmt::createAllControllers(u16 commandId) {
    if (controllers) {
        // Made by single-controller look-ups of this run: used as they are, not renumbered.
        return true;
    }
    ensureControllers(commandId);
    if (!controllerIds) {
        return false;
    }
    ControllerMgmt* management = ControllerMgmt::getInstance(kDefaultManagementKind);
    controllers = management ? management->createControllers(controllerIds) : nullptr;
    if (!controllers) {
        return false;
    }
    // Marks all ids as tried, so that a later look-up of a number that does not exist does not
    // create the same controllers a second time.
    triedIds = controllerIds->size();
    for (u32 i = 0; i < controllers->size(); ++i) {
        numberController(controllers->get(i));
    }
    return true;
}

// The parsed object serves as a template and is deleted on every path, so the caller must not
// touch it after the call, even when null comes back.
ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* parsed) {
    if (!createAllControllers(parsed->getCommandId())) {
        delete parsed;
        return nullptr;
    }
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    if (!factory) {
        delete parsed;
        return nullptr;
    }
    // A machine whose controllers could all not be made has none.
    ArrayList<CpController*>* units =
        controllers->size() > 0 ? new ArrayList<CpController*>(controllers->size()) : nullptr;
    if (!units) {
        delete parsed;
        return nullptr;
    }
    for (u32 i = 0; i < controllers->size(); ++i) {
        Controller* c = controllers->get(i);
        // Each unit deletes its own parsed object, so each needs a separate copy. The copy's
        // adapter becomes the controller's number in place of the all-controllers value.
        ParsedObject* copy = nullptr;
        if (parsed->isObjectSyntax()) {
            copy = new CmdObject(static_cast<CmdObject*>(parsed), 0);
        } else {
            copy = parsed->clone();
        }
        CpController* unit = nullptr;
        if (copy) {
            ControllerId* id = c->getControllerId();
            copy->setAdapter(id ? id->getIndex() : ADAPTER_NONE);
            unit = factory->create(c, copy);
        }
        // The expansion is all or nothing: one failure also drops the units already built. The
        // factory has not taken the copy in this case, so it is deleted here.
        if (!unit) {
            // A parsed object that cannot be copied gets no unit (nothing would run it).
            delete copy;
            deleteUnits(units);
            units = nullptr;
            break;
        }
        units->add(unit);
    }
    delete parsed;
    return units;
}

int CpControllerMgmt::countControllers() {
    if (!createAllControllers(TOKEN_ADPCOUNT)) {
        return 0;
    }
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    if (!factory) {
        return 0;
    }
    // As many units as the all-controllers expansion would make; none when one of them cannot be made.
    int count = 0;
    for (u32 i = 0; i < controllers->size(); ++i) {
        CpController* unit = factory->create(controllers->get(i), nullptr);
        if (!unit) {
            return 0;
        }
        // Deleting the trial unit leaves its controller alive in the list, where release() finds
        // it later.
        delete unit;
        ++count;
    }
    return count;
}

// On null the parsed object still belongs to the caller, unlike in getAllCpControllers.
// Controllers are made only as far as needed to reach the wanted number, and those made on the way
// are kept for later objects.
CpController* CpControllerMgmt::getOneCpController(ParsedObject* parsed) {
    u8 n = parsed->getAdapter();
    u16 id = parsed->getCommandId();
    if (n == ADAPTER_NONE) {
        return new CpController(nullptr, parsed);
    }
    Controller* c = findController(n, controllers);
    if (!c) {
        if (!controllerIds) {
            ensureControllers(id);
            if (!controllerIds) {
                if (hasTrait(id, trait::NO_CONTROLLER)) {
                    return new CpController(nullptr, parsed);
                }
                if (!objectSyntaxMode) {
                    fputs("ERROR:Could not detect controller.\n", stdout);
                    fflush(stdout);
                    printMessage(MSG_NO_CONTROLLER_IDS);
                }
                return nullptr;
            }
        }
        // Resume after the last id that has a number.
        u32 resume = 0;
        for (u32 i = controllerIds->size(); i > 0; --i) {
            ControllerId* cid = controllerIds->get(i - 1);
            if (cid && cid->getIndex() != ADAPTER_NONE) {
                resume = i;
                break;
            }
        }
        // The scan above misses ids that were tried but gave no controller. With three ids, two
        // numbered and the third failed, the scan gives 2 but triedIds is 3, so nothing is tried
        // twice.
        if (resume < triedIds) {
            resume = triedIds;
        }
        if (resume >= controllerIds->size()) {
            return nullptr;
        }
        ControllerMgmt* management = ControllerMgmt::getInstance(kDefaultManagementKind);
        for (u32 i = resume; management && i < controllerIds->size(); ++i) {
            // Counted before the attempt, so a failed id is passed over next time. Looking for
            // number 1 when numbering starts at 0 and the second of three ids fails: the first id
            // gets 0, the third gets 1 and matches, and triedIds ends at 3.
            triedIds = i + 1;
            Controller* created = management->createController(controllerIds->get(i));
            if (!created) {
                continue;
            }
            numberController(created);
            if (!controllers) {
                controllers = new ArrayList<Controller*>(4);
            }
            if (controllers) {
                controllers->add(created);
            }
            ControllerId* cid = created->getControllerId();
            if (cid && cid->getIndex() == n) {
                c = created;
                break;
            }
        }
    }
    if (!c) {
        // A command with this trait can do without its controller, so it gets a unit with none,
        // and execute() then skips the refresh.
        if (hasTrait(id, trait::NO_CONTROLLER)) {
            return new CpController(nullptr, parsed);
        }
        if (!objectSyntaxMode) {
            printMessage(MSG_CONTROLLER_NOT_PRESENT);
        }
        return nullptr;
    }
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    if (!factory) {
        return nullptr;
    }
    CpController* unit = factory->create(c, parsed);
    if (!unit) {
        // With J the status block that follows says it; the output stays one document.
        if (!reportsFailureAsBlock()) {
            printMessage(MSG_UNIT_NOT_CREATED);
        }
        return nullptr;
    }
    return unit;
}

// Each controller's configuration manager goes with it (Controller::destroy).
void CpControllerMgmt::release() {
    // Controllers end through destroy(), not delete, and go before the ids they were made from.
    if (controllers) {
        for (u32 i = 0; i < controllers->size(); ++i) {
            Controller* c = controllers->get(i);
            if (c) {
                c->destroy();
            }
        }
        delete controllers;
        controllers = nullptr;
    }
    if (controllerIds) {
        for (u32 i = 0; i < controllerIds->size(); ++i) {
            delete controllerIds->get(i);
        }
        delete controllerIds;
        controllerIds = nullptr;
    }
    // Back to the initial state, so the next run numbers its controllers from the start.
    lastNumber = -1;
    triedIds = 0;
}

int CpControllerMgmt::execute(ArrayList<ParsedObject*>* list) {
    if (!list) {
        return -1;
    }
    // Starts from one document per parsed object; an all-controllers object replaces the figure
    // below with its number of units.
    setJsonDocumentCount(list->size());
    takeRefusedChange(); // a refusal noted before this line is not its own
    int result = 0;
    // Object syntax runs every controller: a later controller's success does not hide a failure.
    int objectFailure = 0;
    // A legacy line for several adapters fails as its first failing adapter did.
    int firstFailure = 0;
    ArrayList<CpController*>* pending = nullptr;
    bool stop = false;

    // Declared outside the loop because the clean-up after it continues from here. The step past a
    // stopping object still happens, so that object is not deleted twice.
    u32 index = 0;
    for (; index < list->size() && !stop; ++index) {
        ParsedObject* po = list->get(index);
        if (!po) {
            continue;
        }
        // The command id and the adapter number are copied out first, since getAllCpControllers
        // deletes the object and the id is still needed after the units have run.
        u16 id = po->getCommandId();
        if (hasTrait(id, trait::CONTROLLER_COUNT)) {
            // The count object addresses no adapter and cannot be copied: the count is the number of
            // controllers that can be made, taken without copying the object.
            int count = countControllers();
            delete po;
            for (u32 rest = index + 1; rest < list->size(); ++rest) {
                delete list->get(rest);
            }
            delete list;
            release();
            printMessage(MSG_CONTROLLER_COUNT, count);
            // Marks the return value as a count, so that a nonzero value is not taken for a
            // failure status.
            markCountResult();
            return count;
        }
        u8 n = po->getAdapter();
        ArrayList<CpController*>* units = nullptr;
        if (n == ADAPTER_ALL) {
            units = getAllCpControllers(po);
            // No delete here: the object is already gone. A legacy line stops at this point, while
            // an object line reports the missing controller and goes on.
            if (!units) {
                if (!objectSyntaxMode) {
                    result = -1;
                    stop = true;
                } else {
                    KarvoManager::getInstance()->reportControllerStatus(true, "No Controller found",
                                                                        KarvoManager::kNoController);
                    result = failedListStatus(result);
                }
                continue;
            }
            setJsonDocumentCount(units->size());
        } else {
            CpController* unit = getOneCpController(po);
            if (!unit) {
                if (!objectSyntaxMode) {
                    printMessage(MSG_NO_UNIT);
                    delete po;
                    result = -1;
                    stop = true;
                } else {
                    char description[100] = {0};
                    snprintf(description, sizeof description, "Controller %d not found", n);
                    KarvoManager::getInstance()->reportControllerStatus(true, description, n);
                    delete po;
                    // Without a failed list read the result stays as it was; the status block
                    // alone then tells of the missing controller.
                    result = failedListStatus(result);
                }
                continue;
            }
            // A list of one lets the loop below serve both the single and the all-controllers
            // case.
            units = new ArrayList<CpController*>(1);
            if (!units) {
                delete unit;
                result = -1;
                stop = true;
                continue;
            }
            units->add(unit);
        }
        for (u32 u = 0; u < units->size(); ++u) {
            CpController* unit = units->get(u);
            result = unit->execute();
            // For COUNT_RESULT commands a nonzero result is a number, not an error: a 3 goes on to
            // the isDone() test like a 0.
            if (result != 0 && !hasTrait(id, trait::COUNT_RESULT)) {
                delete unit;
                if (objectSyntaxMode) {
                    // Kept apart because the next unit overwrites result. Units returning 0, 5, 0
                    // leave result at 0 and this at 5, which is what the run returns; 5 and then 7
                    // leave 7.
                    objectFailure = result;
                    continue;
                }
                if (firstFailure == 0) {
                    firstFailure = result;
                }
                // The rest of this object's units are not run.
                for (u32 rest = u + 1; rest < units->size(); ++rest) {
                    delete units->get(rest);
                }
                break;
            }
            // A unit that needs more calls moves to pending and must not be deleted here; each
            // unit is either freed or moved, so only the list itself is deleted after the loop.
            if (unit->isDone()) {
                delete unit;
            } else {
                if (!pending) {
                    pending = new ArrayList<CpController*>(4);
                }
                if (pending) {
                    pending->add(unit);
                } else {
                    delete unit;
                }
            }
        }
        delete units;
    }
    // Objects after a stop are never run; they still belong to the loop.
    for (; index < list->size(); ++index) {
        delete list->get(index);
    }
    delete list;

    bool allDone = false;
    // Each pass calls every unfinished unit once, in turn, until a pass finds none left or a call
    // fails. A unit needing two more calls runs in two passes, and a third confirms the end. If
    // result is already nonzero, the pending units are deleted without another call.
    while (result == 0 && pending && pending->size() > 0 && !allDone) {
        allDone = true;
        for (u32 i = 0; i < pending->size(); ++i) {
            CpController* unit = pending->get(i);
            if (unit->isDone()) {
                continue;
            }
            allDone = false;
            result = unit->execute();
            if (result != 0) {
                break;
            }
        }
    }
    deleteUnits(pending);
    // Later objects of a legacy line still run after a failure and may have set result to 0 or to
    // another status, so the first failure is put back.
    if (firstFailure != 0) {
        result = firstFailure;
    }
    if (result == 0) {
        result = objectFailure;
    }

    // Comes after the units are deleted, because they hold pointers to the controllers destroyed
    // here.
    release();
    // Documents written for missing controllers and by the units all sit in one frame.
    closeJsonFrame();
    return result;
}
