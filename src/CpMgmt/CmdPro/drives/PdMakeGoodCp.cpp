// -PDMakeGood [-Force]: makes each -PhysDrv drive unconfigured good; a JBOD drive only with -Force.
#include "CpMgmt/CmdPro/drives/PdMakeGoodCp.h"

#include "CpMgmt/CmdPro/drives/PdStateCp.h"
#include "CpMgmt/CpFactory.h"
#include "cmdline/TokenCodes.h"
#include "core/IdList.h"
#include "core/Messages.h"
#include "parsers/drives/PdOffLineParsedObject.h"
#include "raid/PhysicalDevice.h"
#include "wire/blocks/PdInfo.h"

int PdMakeGoodCp::process(CpController* unit, ParsedObject* parsed) {
    RaidManager* manager = nullptr;
    PdOffLineParsedObject* po =
        parsedWithManager<PdOffLineParsedObject>(parsed, unit, "PdOffLineParsedObject *", &manager);
    if (po == nullptr) {
        return -1;
    }
    const int adapter = po->getAdapter();
    const u8 force = po->getForce();
    // The callback captures the locals by reference, so it has to run before process returns. What
    // it returns is the outcome of one drive.
    return forEachListedDrive(unit, manager, adapter, po->getPdList(),
                              [&](PhysicalDevice* pd, const char* encl, u8 slot) {
                                  u16 state = 0;
                                  pd->getFirmwareState(&state);
                                  // The refusal comes before the state is written, so the JBOD
                                  // drive stays as it is. Drives in other states go on to the
                                  // change without -Force.
                                  if (state == PD_STATE_SYSTEM && !force) {
                                      printMessage(MSG_PD_JBOD_FORCE_NEEDED, adapter);
                                      return -1;
                                  }
                                  // The status picks one of three messages and is then returned
                                  // unchanged, so a failure keeps its code for the caller.
                                  int status = pd->setFirmwareState(PD_STATE_UNCONFIGURED_GOOD);
                                  if (status == 0) {
                                      printMessage(MSG_PD_MADE_GOOD, adapter, encl, int(slot));
                                  } else if (status == kFwStatusJbodConversionLimit) {
                                      printMessage(MSG_PD_JBOD_CONVERSION_LIMIT);
                                  } else {
                                      printMessage(MSG_PD_STATE_CHANGE_FAILED, adapter, encl, int(slot));
                                  }
                                  return status;
                              });
}

LEGACY_CP_REGISTRATION(PdMakeGoodCp, TOKEN_PDMAKEGOOD);
