// Execution units: one command on one controller (or on none), and the factory of unit kinds.
#include "CpMgmt/CpController.h"

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CommandTraits.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/FwStatusText.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/Scanner.h"
#include "core/ExitStatus.h"
#include "core/KarvoManager.h"
#include "core/Messages.h"
#include "core/json/Output.h"
#include "ctrl/Controller.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The application's own compatibility versions.
const u16 kAppCompatibilityVersion = 0;

void writeFailureBlock(int controller, const std::string& text) {
    size_t first = text.find_first_not_of("\n ");
    size_t last = text.find_last_not_of("\n ");
    // Text of only newlines and spaces has no first character to keep; the npos case must become
    // an empty string because substr would throw on that position.
    std::string description =
        first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    KarvoManager::getInstance()->reportControllerStatus(true, description, controller);
}

// The arguments after id must match the format stored for that id. Text beyond 511 characters is
// cut. An id without a format still yields a block, with an empty description, but prints nothing
// in the other output modes.
void reportUnitFailure(u8 controller, u32 id, ...) {
    const char* format = findMessageFormat(id);
    char text[512] = {0};
    if (format) {
        va_list args;
        va_start(args, id);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    if (reportsFailureAsBlock()) {
        writeFailureBlock(controller, text);
    } else if (format) {
        printMessage(MSG_TEXT, text);
    }
}

// A firmware read that stops an object-syntax unit is answered by the unit's failure block, in text
// as with J; legacy commands show the status in their exit-code line.
void reportReadFailure(u8 controller, int status) {
    if (objectSyntaxMode) {
        writeFailureBlock(controller, fwStatusDescription(status));
    }
}

} // namespace

// With J the message of a unit that stops before its processor becomes the description of a failed
// status block for its controller.
bool reportsFailureAsBlock() {
    return objectSyntaxMode && getOutputMode() == OUTPUT_MODE_JSON;
}

CpController::CpController(Controller* controller, ParsedObject* parsed)
    : controller(controller), parsedObject(parsed), processor(nullptr) {}

// Either pointer may be null: countControllers makes units without a parsed object, and a unit
// that stops early has no processor.
CpController::~CpController() {
    delete parsedObject;
    delete processor;
}

bool CpController::isDone() {
    return processor ? processor->isDone() : true;
}

// A nonzero return stops the unit, and *result then holds the exit status. The refresh comes first
// so that the adapter and the compatibility answers are read after it.
int CpController::prepareController(int* result) {
    int n = parsedObject->getAdapter();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager) {
        reportUnitFailure(u8(n), MSG_NO_RAID_MANAGER, n);
        *result = -1;
        return -1;
    }
    int status = manager->refresh();
    if (status != 0) {
        reportReadFailure(u8(n), status);
        *result = status;
        return -1;
    }
    Adapter* adapter = nullptr;
    status = manager->getAdapter(&adapter);
    if (status != 0 || !adapter) {
        reportUnitFailure(u8(n), MSG_ADAPTER_NOT_REACHED, n);
        *result = status != 0 ? status : -1;
        return -1;
    }
    u32 mode = 0;
    // Shared state, set anew for each unit that gets this far; a failed mode read sets 0, so the
    // wording of an earlier controller does not carry over.
    driveWording = (adapter->getOemMode(&mode) == 0 && mode == kOemModeDriveWording) ? 1 : 0;

    u8 needsUpdate = 0;
    u16 fwVersion = 0;
    u16 appVersion = kAppCompatibilityVersion;
    status = adapter->getFwForwardCompatibility(&needsUpdate, &fwVersion, &appVersion);
    if (status != 0) {
        reportReadFailure(u8(n), status);
        *result = status;
        return -1;
    }
    if (needsUpdate) {
        reportUnitFailure(u8(n), MSG_UPDATE_APPLICATION, n, (int)fwVersion, (int)appVersion);
        *result = -1;
        return -1;
    }
    needsUpdate = 0;
    *result = adapter->getFwBackwardCompatibility(&needsUpdate, &fwVersion, &appVersion);
    if (needsUpdate) {
        reportUnitFailure(u8(n), MSG_UPDATE_FIRMWARE, n, (int)fwVersion, (int)appVersion);
        *result = -1;
        return -1;
    }
    return 0;
}

int CpController::execute() {
    takeCountResult(); // a count of an earlier unit is not this unit's result
    int result = -1;
    // Units without a controller and NO_REFRESH commands go straight to the processor, so they run
    // with no refresh or compatibility check.
    if (getController() && parsedObject && !hasTrait(parsedObject->getCommandId(), trait::NO_REFRESH)) {
        if (prepareController(&result) != 0) {
            return result;
        }
    }
    // A unit that is not done is executed again by the command loop. The processor is kept between
    // those calls and so is its progress, while the checks above are repeated each time.
    if (!processor) {
        CpFactory* factory = CpFactory::getInstance();
        if (!factory) {
            return result;
        }
        processor = factory->createCp(this, parsedObject);
        if (!processor) {
            if (reportsFailureAsBlock()) {
                writeFailureBlock(getController() && parsedObject ? int(parsedObject->getAdapter())
                                                                  : KarvoManager::kNoController,
                                  "Un-supported command");
            } else {
                printMessage(MSG_TEXT, "Un-supported command\n");
            }
            return -1;
        }
    }
    return processor->process(this, parsedObject);
}

// These destructors are pure virtual to keep the classes abstract, yet they need bodies because
// the destructor of the concrete unit calls them.
OemCpController::~OemCpController() {}
ProtocolCpController::~ProtocolCpController() {}
VorCpController::~VorCpController() {}
SasCpController::~SasCpController() {}
RAIDCpController::~RAIDCpController() {}
HwrCpController::~HwrCpController() {}

// CpController is a virtual base, so this class constructs it directly and the unit holds one
// parsed object and one processor, each deleted once.
VorSasHwrCpController::VorSasHwrCpController(Controller* c, ParsedObject* p)
    : CpController(c, p), VorCpController(c, p), SasCpController(c, p), HwrCpController(c, p) {}

CpController* VorSasHwrCpController::create(Controller* controller, ParsedObject* parsed) {
    return new VorSasHwrCpController(controller, parsed);
}

CpControllerFactory* CpControllerFactory::getInstance() {
    static CpControllerFactory* instance = new CpControllerFactory();
    return instance;
}

// A kind of 32 or more is ignored without notice.
void CpControllerFactory::registerCreator(u16 kind, const CpControllerCreator& creator) {
    if (kind < KIND_COUNT) {
        creators[kind] = creator;
    }
}

// On null the parsed object stays with the caller; otherwise the new unit owns it. An entry equal
// to a default-constructed creator counts as unregistered.
CpController* CpControllerFactory::create(Controller* controller, ParsedObject* parsed) {
    if (!controller) {
        return nullptr;
    }
    u16 kind = controller->kind();
    if (kind >= KIND_COUNT || creators[kind] == CpControllerCreator()) {
        return nullptr;
    }
    return creators[kind](controller, parsed);
}

void registerCpControllerKinds() {
    static u8 pending = 1;
    if (!pending) {
        return;
    }
    pending = 0;
    // The work happens in the constructor, which copies the functor into the factory, so this
    // local may go at once. The key is the controller's kind, not the unit's own kind().
    CpControllerRegistration<VorSasHwrCpController> registration(CTRL_KIND_VOR_SAS_HWR);
}
