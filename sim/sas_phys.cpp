// SAS phys: the phy table (kOpPhyTableRead), the link-speed limit (kOpPhySpeedSet: mailbox byte 0 the
// phy, byte 1 the code) and SAS phy page 1 of the configuration pages (cfg_pages.cpp). State:
// ctrl["phys"], one object per phy; the table counts every listed phy and holds the first 16.
#include "sas_phys.h"

#include "sim_fields.h"
#include "wire/blocks/PhyTableBlock.h"

namespace sim {
#include "sas_phys_fields.def"

const Json* findPhy(const Json& ctrl, uint32_t phy) {
    const Json& phys = list(ctrl, "phys");
    return phy < phys.size() && phys[phy].is_object() ? &phys[phy] : nullptr;
}

void buildPhyPage1(const Json& phy, SasPhyPageBlock* page) {
    *page = SasPhyPageBlock{};
    readFields(phy, kPhyCounterFields, page);
    page->head[kPageHeadLength] = uint8_t(sizeof *page);
    page->head[kPageHeadNumber] = 1;
    page->head[kPageHeadType] = kCfgPageTypeExtended;
    page->head[kPageHeadExtType] = kCfgExtPageTypeSasPhy;
}

} // namespace sim

SIM_DCMD(kOpPhyTableRead, sim::Dir::FromFw, sim::fixedLength(sizeof(PhyTableBlock))) {
    const sim::Json& phys = sim::list(call.ctrl, "phys");
    PhyTableBlock b{};
    b.count = uint32_t(phys.size());
    for (size_t i = 0; i < phys.size() && i < kPhyRoom; ++i) {
        PhyEntry& e = b.phys[i];
        sim::readFields(phys[i], sim::kPhyFields, &e);
        e.disabled = sim::flag(phys[i], "disabled", false) ? kPhyDisabled : 0;
        e.linkSpeed = uint8_t(sim::num(phys[i], "linkRate", 0) << kPhyLinkSpeedShift);
    }
    return call.reply(&b, sizeof b);
}

SIM_DCMD(kOpPhySpeedSet, sim::Dir::ToFw, sim::fixedLength(0)) {
    const uint8_t phy = call.mboxByte(0);
    const uint8_t code = call.mboxByte(1);
    sim::Json& phys = sim::arrayMember(call.ctrl, "phys");
    if (phy >= phys.size() || !phys[phy].is_object() || !isPhyRateCode(code)) {
        return sim::kStatusInvalidArgs;
    }
    phys[phy]["linkRate"] = code;
    sim::markDirty();
    return 0;
}
