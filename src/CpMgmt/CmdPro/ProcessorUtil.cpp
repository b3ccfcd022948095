#include "CpMgmt/CmdPro/ProcessorUtil.h"

#include "CpMgmt/CpController.h"
#include "ctrl/Controller.h"
#include "core/Selectors.h"
#include "ctrl/ControllerId.h"

int cpControllerNumber(CpController* unit) {
    Controller* controller = unit ? unit->getController() : nullptr;
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    return id ? id->getIndex() : ADAPTER_NONE;
}
