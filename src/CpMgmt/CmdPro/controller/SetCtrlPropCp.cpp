// /cx set <word>=<value>...: every property of one command is one controller-properties update.
#include "CpMgmt/CmdPro/controller/SetCtrlPropCp.h"

#include <cctype>

#include "CpMgmt/CpController.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "fwdata/FwRead.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CtrlPropsBlock.h"

namespace {

// Value, error and description texts are 100-byte buffers.
const size_t kTextSize = 100;

struct DispatchRow {
    u16 key;
    const char* name;
    PropertySetHandler handler;
};

const DispatchRow kDispatch[] = {
#define CTRL_SET_HANDLER(key, name, handler) {key, name, handler},
#include "CpMgmt/CmdPro/controller/SetCtrlPropHandlers.def"
#undef CTRL_SET_HANDLER
};

std::string cut(const std::string& text) {
    return text.size() < kTextSize ? text : text.substr(0, kTextSize - 1);
}

} // namespace

void PropertySetContext::fail(int failStatus, const std::string& text) {
    status = failStatus;
    errorText = cut(text);
    row.Clear();
    ObCliRootCp::fillPropertyRow(controller, u32(status), propertyName, errorText, row);
    failedRows.Insert(row);
    anyFailed = true;
}

void PropertySetContext::succeed(const std::string& text) {
    valueText = cut(text);
    row.Clear();
    ObCliRootCp::fillPropertyRow(controller, 0, propertyName, valueText, row);
    propertyRows.Insert(row);
}

bool PropertySetContext::report(int stepStatus, const std::string& failText, const std::string& valueText) {
    status = stepStatus;
    if (status != 0) {
        fail(status, failText);
        return false;
    }
    succeed(valueText);
    return true;
}

std::string PropertySetContext::upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

void PropertySetContext::endCommand(int endStatus, const std::string& text) {
    if (resultFixed) {
        return;
    }
    resultFixed = true;
    fixedStatus = endStatus;
    fixedText = text;
}

SetCtrlPropCp::SetCtrlPropCp(unsigned short variant) : ObCliRootCp(variant) {}

PropertySetHandler SetCtrlPropCp::handlerOf(u16 key, const char** name) {
    for (const DispatchRow& row : kDispatch) {
        if (row.key == key) {
            if (name) {
                *name = row.name;
            }
            return row.handler;
        }
    }
    return nullptr;
}

int SetCtrlPropCp::openUpdate(PropertySetContext& context) {
    int status = context.adapter->getControllerInfo(&context.info);
    if (status != 0) {
        setStatus(u32(status), "CTRL_GET_INFO failed");
        return status;
    }
    // Read as the firmware expects before an update; the block itself is not used.
    CtrlPropsBlock props;
    status = dcmdRead(context.unit->getController(), kOpCtrlPropsRead, 0, &props, sizeof props);
    if (status != 0) {
        setStatus(u32(status), "CTRL_PROPERTIES_GET failed");
        return status;
    }
    u32 oemMode = 0;
    status = context.adapter->getOemMode(&oemMode);
    if (status != 0) {
        setStatus(u32(status), "getOem failed");
        return status;
    }
    status = context.adapter->beginCtrlPropUpdate();
    if (status != 0) {
        setStatus(u32(status), "beginCtlrPropUpdate failed with error code " + std::to_string(status));
        return status;
    }
    return 0;
}

void SetCtrlPropCp::handleEntry(PropertySetContext& context) {
    KeyValue* entry = context.objects->getAt(u32(context.index));
    if (!entry) {
        return;
    }
    context.valueText.clear();
    context.errorText.clear();
    context.commandId = context.command->getCommandId();
    context.key = entry->getKey();
    context.number = getObjectNumber(entry);
    context.numberByte = getObjectNumberByte(entry);
    context.numberU16 = static_cast<u16>(context.number & 0xFFFF);
    context.value = PropertySetContext::upperCase(entry->getValue());
    const char* name = nullptr;
    PropertySetHandler handler = handlerOf(context.key, &name);
    if (!handler) {
        return;
    }
    if (name) {
        context.propertyName = name;
    }
    handler(context);
}

int SetCtrlPropCp::closeUpdate(PropertySetContext& context) {
    int status = context.adapter->endCtrlPropUpdate();
    if (status != 0) {
        context.propertyName = "-";
        context.fail(status, "endCtlrPropUpdate failed");
    }
    if (context.resultFixed) {
        setStatus(u32(context.fixedStatus), context.fixedText);
        return context.fixedStatus;
    }
    endWithRows(context.failedRows, context.propertyRows, "Controller Properties");
    const int envelope = context.anyFailed ? 1 : 0;
    setStatus(u32(envelope), context.description);
    return envelope;
}

int SetCtrlPropCp::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    PropertySetContext context;
    const RunOpening opening = {"Failed to get RAID Manager Instance",
                                "Failed to communicate with the adapter.", true, false};
    RunStart start;
    if (openRun(unit, command, opening, &start) != 0) {
        return -1;
    }
    ObjectListView objects(command->getObjectList());
    context.processor = this;
    context.unit = unit;
    context.command = command;
    context.objects = &objects;
    context.manager = start.manager;
    context.adapter = start.adapter;
    context.controller = start.controller;
    int status = openUpdate(context);
    if (status != 0) {
        return status;
    }
    const i32 count = i32(objects.getCount());
    for (context.index = 0; context.index < count; ++context.index) {
        handleEntry(context);
    }
    return closeUpdate(context);
}

OBJECT_SYNTAX_CREATOR(SetCtrlPropCp)
