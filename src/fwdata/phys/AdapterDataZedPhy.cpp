// SAS phys over the cached phy table, and the configuration-page requests (phy error counters and
// generic page reads and writes) carried in kOpSasConfigPage.
#include "fwdata/controller/AdapterDataZed.h"

#include <cstring>
#include <vector>

#include "ctrl/DataProvider.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/CfgPageRequest.h"

namespace {

// The one page that the variable-length read serves, and the page the write serves.
constexpr u32 kVarLenPageNumber = 8;
constexpr u32 kWritablePageType = 9;
constexpr u32 kWritablePageNumber = 8;
// Variable-length page: a 48-byte first read whose byte 24 counts the 20-byte entries that follow the
// first 28 bytes.
constexpr u32 kVarLenFirstLength = 48;
constexpr u32 kVarLenCountByte = 24;
constexpr u32 kVarLenFixedPart = 28;
constexpr u32 kVarLenEntrySize = 20;
constexpr u32 kPageHeaderLength = 4;

// A zeroed request of head plus pageBytes, with the fields every page request carries.
class CfgPageRequest {
public:
    explicit CfgPageRequest(u32 pageBytes) : bytes(kCfgPageDataOffset + pageBytes, 0) {}

    CfgPageRequestHead& head() { return *reinterpret_cast<CfgPageRequestHead*>(bytes.data()); }
    u8* page() { return bytes.data() + kCfgPageDataOffset; }
    u8* data() { return bytes.data(); }
    u32 size() const { return static_cast<u32>(bytes.size()); }

    void address(u8 action, u8 pageType, u8 pageNumber, u32 pageAddress) {
        CfgPageRequestHead& h = head();
        h.action = action;
        h.extended = 1;
        h.pageType = pageType;
        h.pageNumber = pageNumber;
        h.pageAddress = pageAddress;
    }

private:
    std::vector<u8> bytes;
};

u8 readAction(u8 persistent) {
    return persistent ? kCfgPageActionPersistent : kCfgPageActionCurrent;
}

u8* copyOf(const u8* from, u32 length) {
    u8* out = new u8[length];
    std::memcpy(out, from, length);
    return out;
}

bool hasDataProvider() {
    return DataProvider::getInstance(-1) != nullptr;
}

} // namespace

const PhyEntry* AdapterDataZed::phyEntry(u32 phy, int* status) {
    *status = loadPhyTable();
    if (*status != 0) {
        return nullptr;
    }
    if (phy >= kPhyRoom) {
        *status = -1;
        return nullptr;
    }
    return &cachedPhyTable()->phys[phy];
}

int AdapterDataZed::getPhyCount(u32* out) {
    return getBlockField(BLOCK_PhyTable, &PhyTableBlock::count, out);
}

int AdapterDataZed::isPhyDisabled(u32 phy, u8* out) {
    int status = 0;
    const PhyEntry* entry = phyEntry(phy, &status);
    if (entry == nullptr || out == nullptr) {
        return entry == nullptr ? status : -1;
    }
    *out = entry->disabled == kPhyDisabled ? 1 : 0;
    return 0;
}

int AdapterDataZed::getPhySasAddress(u32 phy, u64* out) {
    int status = 0;
    const PhyEntry* entry = phyEntry(phy, &status);
    if (entry == nullptr || out == nullptr) {
        return entry == nullptr ? status : -1;
    }
    *out = entry->sasAddress;
    return 0;
}

int AdapterDataZed::getPhyLinkSpeed(u32 phy, u32* out) {
    int status = 0;
    const PhyEntry* entry = phyEntry(phy, &status);
    if (entry == nullptr || out == nullptr) {
        return entry == nullptr ? status : -1;
    }
    *out = entry->linkSpeed >> kPhyLinkSpeedShift;
    return 0;
}

int AdapterDataZed::getPhyInfo(u8* out, u8 phy) {
    int status = 0;
    const PhyEntry* entry = phyEntry(phy, &status);
    if (entry == nullptr || out == nullptr) {
        return entry == nullptr ? status : -1;
    }
    std::memcpy(out, entry, sizeof *entry);
    return 0;
}

int AdapterDataZed::setPhyLinkSpeed(u8 phy, u8 speed) {
    return sendDcmd(kOpPhySpeedSet, nullptr, 0, u32(phy) | u32(speed) << 8);
}

int AdapterDataZed::readPhyCounters(u32 phy, bool extended, u32* out) {
    if (out == nullptr) {
        return -1;
    }
    u32 count = 0;
    int status = getPhyCount(&count);
    if (status != 0) {
        return status;
    }
    if (count == 0 || phy >= count || phy >= kPhyRoom) {
        return -1;
    }
    CfgPageRequest request(sizeof(SasPhyPageBlock));
    CfgPageRequestHead& head = request.head();
    head.action = kCfgPageActionCurrent;
    head.extPageLength = kCfgExtPageLength;
    head.pageNumber = 1;
    head.extPageType = kCfgExtPageTypeSasPhy;
    head.pageType = kCfgPageTypeExtended;
    // The basic read addresses phys in groups of eight.
    const u32 group = 8;
    if (extended) {
        head.extended = 1;
        head.pageAddress = phy;
    } else {
        head.upperPhys = phy >= group ? 1 : 0;
        head.pageAddress = phy >= group ? phy - group : phy;
    }
    if (!hasDataProvider()) {
        return -1;
    }
    status = sendDcmd(kOpSasConfigPage, request.data(), request.size());
    if (status == 0) {
        std::memcpy(out, request.page(), kPhyCounterWords * sizeof(u32));
    }
    return status;
}

int AdapterDataZed::getPhyErrorCounters(u32 phy, u32* out) {
    return readPhyCounters(phy, false, out);
}

int AdapterDataZed::getPhyErrorCountersExt(u32 phy, u32* out) {
    return readPhyCounters(phy, true, out);
}

int AdapterDataZed::getCfgPage(u8 pageType, u8 extPageType, u8 pageNumber, u32 address, u8 persistent,
                               u8** data, u32 length) {
    if (data == nullptr || length == 0 || !hasDataProvider()) {
        return -1;
    }
    CfgPageRequest header(kPageHeaderLength);
    header.address(kCfgPageActionHeader, pageType, pageNumber, address);
    header.head().extPageLength = kCfgExtPageLength;
    header.head().extPageType = extPageType;
    int status = sendDcmd(kOpSasConfigPage, header.data(), header.size());
    if (status != 0) {
        return status;
    }
    const u32 pageLength = header.page()[1];
    CfgPageRequest page(pageLength);
    page.address(readAction(persistent), pageType, pageNumber, address);
    page.head().extPageLength = kCfgExtPageLength;
    page.head().extPageType = extPageType;
    status = sendDcmd(kOpSasConfigPage, page.data(), page.size());
    if (status == 0) {
        // The whole record as returned: the page data from kCfgPageDataOffset.
        *data = copyOf(page.data(), page.size());
    }
    return status;
}

int AdapterDataZed::getCfgPageVarLen(u8 pageType, u32, u32 pageNumber, u32 address, u8 persistent, u8** data,
                                     u32* length) {
    if (data == nullptr || length == nullptr || pageNumber != kVarLenPageNumber || !hasDataProvider()) {
        return -1;
    }
    CfgPageRequest first(kVarLenFirstLength);
    first.address(readAction(persistent), pageType, u8(pageNumber), address);
    first.head().pageLength = kVarLenFirstLength;
    int status = sendDcmd(kOpSasConfigPage, first.data(), first.size());
    if (status != 0) {
        return status;
    }
    const u32 entries = first.page()[kVarLenCountByte];
    if (entries < 2) {
        *length = kVarLenFirstLength;
        *data = copyOf(first.page(), kVarLenFirstLength);
        return 0;
    }
    const u32 pageBytes = entries * kVarLenEntrySize + kVarLenFixedPart;
    CfgPageRequest whole(pageBytes);
    whole.address(readAction(persistent), pageType, u8(pageNumber), address);
    whole.head().pageLength = u8(pageBytes);
    status = sendDcmd(kOpSasConfigPage, whole.data(), whole.size());
    if (status == 0) {
        *length = pageBytes;
        *data = copyOf(whole.page(), pageBytes);
    }
    return status;
}

int AdapterDataZed::setCfgPage(u32 pageType, u8 extPageType, u32 pageNumber, u32 address, u8 persistent,
                               u8** data, u32* length) {
    if (data == nullptr || *data == nullptr || length == nullptr || pageType != kWritablePageType ||
        pageNumber != kWritablePageNumber || !hasDataProvider()) {
        return -1;
    }
    CfgPageRequest request(*length);
    request.address(readAction(persistent), u8(pageType), u8(pageNumber), address);
    request.head().extPageType = extPageType;
    request.head().pageLength = u8(*length);
    std::memcpy(request.page(), *data, *length);
    return sendDcmd(kOpSasConfigPage, request.data(), request.size());
}
