// The command manager: one instance, and the controller status blocks of object-syntax results.
#include "core/KarvoManager.h"

#include "core/json/Elements.h"
#include "core/json/Output.h"

KarvoManager* KarvoManager::getInstance() {
    static KarvoManager instance;
    // Built on the first call and shared by later callers, who must not delete it.
    return &instance;
}

KarvoManager::~KarvoManager() {}

int KarvoManager::reportControllerStatus(bool failed, const std::string& description, int controller) {
    json::Object status;
    // Only -1 leaves the number out, so controller 0 is still written.
    if (controller != kNoController) {
        status["Controller"] = json::Integer(controller);
    }
    status["Status"] = failed ? "Failure" : "Success";
    status["Description"] = description.empty() ? std::string("None") : description;
    json::Object document;
    // The status members are filled before the block is placed in the document.
    document["Command Status"] = status;
    writeElement(document);
    return 0;
}
