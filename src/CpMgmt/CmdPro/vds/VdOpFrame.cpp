// The frame of /cx/vX[,Y|-Z]|vall start, stop, pause and resume: the drive selection.
#include "CpMgmt/CmdPro/vds/VdOpFrame.h"

#include "cmdline/ParsedObject.h"
#include "cmdline/TokenCodes.h"
#include "raid/Adapter.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {


} // namespace

VdOpFrame::VdOpFrame(unsigned short variant, const FrameTexts& texts, const Operation* operations,
                     u32 operationCount)
    : ObCliRootCp(variant), texts(texts), operations(operations), operationCount(operationCount) {}

std::string VdOpFrame::statusText(int status, const char* fallback) {
    std::string text = getFwStatusText(status);
    return text.empty() ? std::string(fallback) : text;
}

void VdOpFrame::addRow(u8 vd, const char* word, int status, const std::string& message) {
    json::Object row;
    fillVdStatusRow(vd, word, u32(status), message, row);
    detailedStatus->Insert(row);
    failed = failed || status != 0;
}

int VdOpFrame::stop(int status, const std::string& description) {
    setStatus(u32(status), description);
    return status;
}

int VdOpFrame::openingFailure(int status) {
    return stop(-1, statusText(status, texts.generalFailure));
}

void VdOpFrame::runTable(VirtualDisk* vd, u8 number, ObjectListView& objects) {
    const bool force = objects.countObjects(TOKEN_FORCE) != 0;
    for (u32 i = 0; i < operationCount; ++i) {
        const Operation& op = operations[i];
        if (objects.countObjects(op.keyword) == 0 ||
            (op.modifier != 0 && objects.countObjects(op.modifier) == 0)) {
            continue;
        }
        summaryWord = op.summaryWord;
        const int failedStatus = -1;
        for (const Question& q : op.questions) {
            if (q.ask == nullptr) {
                continue;
            }
            u8 answer = 0;
            const int status = (vd->*q.ask)(&answer);
            if (status != 0) {
                addRow(number, op.rowWord, texts.rowsCarryStatus ? status : failedStatus,
                       statusText(status, q.fallback));
                return;
            }
            if (!answer && !(q.forceOverrides && force)) {
                addRow(number, op.rowWord, failedStatus, q.refusal);
                return;
            }
        }
        const int status = (vd->*op.request)();
        addRow(number, op.rowWord, status == 0 ? 0 : texts.rowsCarryStatus ? status : failedStatus,
               status == 0 ? std::string() : statusText(status, op.requestFallback));
        return;
    }
}

int VdOpFrame::process(CpController* unit, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    manager = unitRaidManager(unit);
    if (command == nullptr || manager == nullptr) {
        return stop(-1, texts.generalFailure);
    }
    Adapter* adapter = nullptr;
    int status = manager->getAdapter(&adapter);
    if (status != 0 || adapter == nullptr) {
        return openingFailure(status);
    }
    if (texts.supportCheck) {
        u8 supported = 0;
        if ((status = adapter->isSuspendResumeBgOpsSupported(&supported)) != 0) {
            return openingFailure(status);
        }
        if (supported != 1) {
            return stop(-1, "Not supported by FW");
        }
    }
    u8 count = 0;
    if ((status = manager->getVdCount(&count)) != 0) {
        return openingFailure(status);
    }
    ObjectListView objects(command->getObjectList());
    KeyValue* first = objects.getObject(TOKEN_OBJ_VD, 0);
    const bool all = isAllObjects(first);
    const u32 selected = all ? count : objects.countObjects(TOKEN_OBJ_VD);
    if (count == 0) {
        return stop(0, "No VDs have been configured");
    }
    List<VirtualDisk*>* list = nullptr;
    if (manager->getVdList(&list) != 0 || list == nullptr) {
        return stop(-1, texts.missingList);
    }
    manager->sortVdList(list);
    for (u32 i = 0; i < selected; ++i) {
        VirtualDisk* vd = nullptr;
        u8 number = 0;
        if (all) {
            vd = i < list->size() ? list->get(i) : nullptr;
            number = vdTargetId(vd);
        } else {
            const int named = getObjectNumber(objects.getObject(TOKEN_OBJ_VD, i));
            number = u8(named);
            // A number beyond a byte would pass the look-up by its low byte.
            vd = named >= 0 && named <= 0xFF && manager->isVdInConfig(number, 0) ? findVdByTarget(list, number)
                                                                                 : nullptr;
            if (vd == nullptr) {
                json::Object row;
                fillVdStatusRow(named, std::string(), u32(-1), "Invalid VD number", row);
                detailedStatus->Insert(row);
                failed = true;
                continue;
            }
        }
        if (vd == nullptr) {
            continue;
        }
        bool stopped = false;
        int result = 0;
        if (runSpecial(unit, vd, number, objects, &stopped, &result)) {
            if (stopped) {
                return result;
            }
            continue;
        }
        runTable(vd, number, objects);
    }
    if (failed) {
        return stop(-1, std::string());
    }
    const std::string word = summaryWord.empty() ? std::string("VD") : summaryWord;
    return stop(0, std::string(texts.verb) + " " + word + " Operation Success");
}
