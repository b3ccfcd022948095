// The SSD-cache virtual drive both syntaxes create: the level the controller's SSD caching allows.
#include "CpMgmt/CmdPro/config/SsdCacheVolume.h"

#include "CpMgmt/CmdPro/config/NewVdSettings.h"

#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElement.h"
#include "raid/RaidManager.h"
#include "raid/UnCfgdVdOnFreshPd.h"

namespace ssc {

namespace {

// Plans an SSD-cache virtual drive from the caller's arrays and sends it to the controller.
// buildCacheVolume checks the level, creates a plan, fills it span by span through addSpan, sizes
// it and submits it; release then frees the plan on success and on refusal alike. Without
// write-back support level 0 alone passes; with it level 1 passes too, and level 5 also needs its
// own support flag. Both flags start at 0, meaning unsupported.
bool levelAllowed(Adapter* adapter, u8 level) {
    u8 writeBack = 0;
    u8 raid5 = 0;
    adapter->isSscWriteBackSupported(&writeBack);
    adapter->isSscRaid5Supported(&raid5);
    if (!writeBack) {
        return level == 0;
    }
    return level == 0 || level == 1 || (level == 5 && raid5);
}

// The plan's span lists and the plan.
void release(UnCfgdVdOnFreshPd* plan) {
    // getPdList gives the address of the plan's list pointer, so the pointer can be cleared before
    // the plan is deleted. The span lists are freed, but the drives in them are not.
    UnCfgdVdOnFreshPd::SpanList** spans = plan->getPdList();
    for (u32 i = 0; *spans != nullptr && i < (*spans)->size(); ++i) {
        delete (*spans)->get(i);
    }
    delete *spans;
    *spans = nullptr;
    delete plan;
}

// Offers the array's drives to the plan as a new span: the outcome, kVolumeWritten when all were taken.
VolumeOutcome addSpan(UnCfgdVdOnFreshPd* plan, ArrayList<PhysicalDevice*>* source, bool pi) {
    if (source->size() > kMaxRowDrives) {
        return kVolumeRowTooLong;
    }
    ArrayList<PhysicalDevice*>* taken = new ArrayList<PhysicalDevice*>(source->size());
    (*plan->getPdList())->add(taken);
    for (u32 d = 0; d < source->size(); ++d) {
        PhysicalDevice* pd = source->get(d);
        // The first refused drive ends the span. If the third of four is refused, two are taken
        // and the size comparison at the end yields kVolumeNotWhole.
        if (!plan->checkPdMix(pd) || !plan->canAddPd(pd)) {
            break;
        }
        taken->add(pd);
    }
    // Eligibility is checked on the accepted drives before completeness, so a
    // protection-information outcome takes precedence over kVolumeNotWhole.
    for (u32 d = 0; pi && d < taken->size(); ++d) {
        u16 eligible = 0;
        if (taken->get(d)->isPiEligible(&eligible) != 0) {
            return kVolumePiReadFailed;
        }
        if (!eligible) {
            return kVolumePiNotEligible;
        }
    }
    return taken->size() == source->size() ? kVolumeWritten : kVolumeNotWhole;
}

} // namespace

VolumeOutcome buildCacheVolume(Controller* controller, RaidManager* manager, Adapter* adapter,
                               const VolumeRequest& request, int* status, VdIdZed** id) {
    *status = 0;
    *id = nullptr;
    if (!levelAllowed(adapter, request.raidLevel)) {
        return kVolumeLevel;
    }
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(controller);
    if (plan == nullptr) {
        return kVolumeNoPlan;
    }
    List<PhysicalDevice*>* candidates = nullptr;
    plan->collectCandidates(&candidates);
    plan->setRaidLevel(request.raidLevel);
    plan->setWritePolicy(request.writePolicy);
    plan->setPdPerArray(request.drivesPerArray);
    *plan->getPdList() = new UnCfgdVdOnFreshPd::SpanList(1);
    for (u32 a = 0; request.arrays != nullptr && a < request.arrays->size(); ++a) {
        const VolumeOutcome outcome = addSpan(plan, request.arrays->get(a), request.pi);
        if (outcome != kVolumeWritten) {
            // The failed span is already in the plan's list, so releasing the plan frees it
            // together with the earlier spans.
            release(plan);
            return outcome;
        }
    }
    if (request.name != nullptr) {
        plan->setName(request.name);
    }
    // The maximum depends on the drives, so it is computed after all spans are in place.
    u64 max = 0;
    plan->computeMaxSize(&max);
    newvd::setActualSize(plan, max);
    plan->setSsdCache(1);
    *status = manager->addVdFromFreshPlan(plan);
    // The id must be fetched while the plan still exists.
    plan->getNewVdId(id);
    release(plan);
    return kVolumeWritten;
}

} // namespace ssc
