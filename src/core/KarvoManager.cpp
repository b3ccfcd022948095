#include "core/KarvoManager.h"

#include "core/json/Elements.h"
#include "core/json/Output.h"

KarvoManager* KarvoManager::getInstance() {
    static KarvoManager instance;
    return &instance;
}

KarvoManager::~KarvoManager() {}

namespace {

const int kAllControllers = 252;

} // namespace

int KarvoManager::reportControllerStatus(bool failed, const std::string& description, int controller) {
    json::Object status;
    if (controller != kAllControllers) {
        status["Controller"] = json::Integer(controller);
    }
    status["Status"] = failed ? "Failure" : "Success";
    status["Description"] = description.empty() ? std::string("None") : description;
    json::Object document;
    document["Command Status"] = status;
    writeElement(document);
    return 0;
}
