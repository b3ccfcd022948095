// Configuration pages (kOpSasConfigPage): the request record goes both ways, its head (31 bytes) names
// the page and the page data follow it. Action 0 answers the page's 4-byte head, actions 1 and 6 the page.
// SAS phy page 1 comes from the phy's counters (sas_phys.cpp): the phy is the page address, plus 8 when
// byte 28 is set in a request whose byte 1 is 0. Other pages come from ctrl["cfgPages"]:
// [{"type", "number", "address", "data": [bytes]}]; a request for page type 9 number 8 stores its page
// data there instead (page length byte 21 bytes of it). Any other page answers 3.
#include "sas_phys.h"
#include "wire/blocks/CfgPageRequest.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kWritablePageType = 9;
constexpr uint8_t kWritablePageNumber = 8;
constexpr uint32_t kPageHeadBytes = 4;

bool isPage(const sim::Json& page, const CfgPageRequestHead& h) {
    return sim::num(page, "type", 0) == h.pageType && sim::num(page, "number", 0) == h.pageNumber &&
           sim::num(page, "address", 0) == h.pageAddress;
}

template <class J> J* findPage(J& pages, const CfgPageRequestHead& h) {
    for (J& page : pages) {
        if (isPage(page, h)) {
            return &page;
        }
    }
    return nullptr;
}

// Writes the page (or its head for action 0) after the request head, cut to the data room.
int answerPage(const sim::DcmdCall& call, const CfgPageRequestHead& h, const std::vector<uint8_t>& page,
               uint8_t number, uint8_t type) {
    uint8_t* data = call.out + kCfgPageDataOffset;
    const uint32_t room = call.length - kCfgPageDataOffset;
    if (h.action == kCfgPageActionHeader) {
        const uint8_t head[kPageHeadBytes] = {0, uint8_t(std::min<size_t>(page.size(), 255)), number, type};
        sim::copyReply(data, room, head, sizeof head);
    } else {
        sim::copyReply(data, room, page.data(), page.size());
    }
    return sim::kStatusOk;
}

int phyPage1(const sim::DcmdCall& call, const CfgPageRequestHead& h) {
    const uint32_t phy = h.extended ? h.pageAddress : h.pageAddress + (h.upperPhys ? 8 : 0);
    const sim::Json* state = sim::findPhy(call.ctrl, phy);
    if (state == nullptr) {
        return sim::kStatusInvalidArgs;
    }
    SasPhyPageBlock page;
    sim::buildPhyPage1(*state, &page);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&page);
    return answerPage(call, h, std::vector<uint8_t>(bytes, bytes + sizeof page), 1, kCfgPageTypeExtended);
}

} // namespace

SIM_DCMD(kOpSasConfigPage, sim::Dir::Both, sim::atLeast(kCfgPageDataOffset)) {
    CfgPageRequestHead h;
    if (int st = call.request(&h, sizeof h, sizeof h)) {
        return st;
    }
    if (h.pageType == kCfgPageTypeExtended && h.extPageType == kCfgExtPageTypeSasPhy && h.pageNumber == 1) {
        return phyPage1(call, h);
    }
    if (h.pageType == kWritablePageType && h.pageNumber == kWritablePageNumber) {
        const uint32_t n = std::min<uint32_t>(h.pageLength, call.length - kCfgPageDataOffset);
        const uint8_t* data = call.in + kCfgPageDataOffset;
        sim::Json& pages = sim::arrayMember(call.ctrl, "cfgPages");
        sim::Json* page = findPage(pages, h);
        if (page == nullptr) {
            pages.push_back({{"type", h.pageType}, {"number", h.pageNumber}, {"address", h.pageAddress}});
            page = &pages.back();
        }
        (*page)["data"] = std::vector<uint8_t>(data, data + n);
        sim::markDirty();
        return sim::kStatusOk;
    }
    const sim::Json* page = findPage(sim::list(call.ctrl, "cfgPages"), h);
    if (page == nullptr) {
        return sim::kStatusInvalidArgs;
    }
    std::vector<uint8_t> bytes;
    for (const sim::Json& b : sim::list(*page, "data")) {
        bytes.push_back(b.is_number_unsigned() ? b.get<uint8_t>() : 0);
    }
    return answerPage(call, h, bytes, h.pageNumber, h.pageType);
}
