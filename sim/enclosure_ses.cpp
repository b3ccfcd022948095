// Enclosure services of an enclosure device: RECEIVE DIAGNOSTIC RESULTS pages 01h (configuration) and
// 02h (enclosure status), built from enclosures[].ses; other pages answer CHECK CONDITION.
#include "enclosure_ses.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "config_model.h"
#include "sim_fields.h"

namespace sim {

namespace {

// Answers a diagnostic page request for an enclosure by turning its list of element types into
// page bytes. The handler checks the command and the target, has sesTypes build the list from the
// state, passes it to one of the two page builders and cuts the result to the caller's allocation
// length. Both builders walk the list in the same order, which is what lets a reader match the
// status elements to the configuration headers.
constexpr size_t kDescriptorLength = 36;
constexpr size_t kHeadersOffset = kSesDescriptorOffset + kDescriptorLength;
// The configuration page stores the number of types in one byte, so a 256th type would make it
// read as 0.
constexpr size_t kMaxTypes = 255;
constexpr size_t kMaxElements = 255; // of one type
constexpr uint8_t kScsiCheckCondition = 0x02;
constexpr uint8_t kCodeOk = 1;
constexpr uint8_t kCodeNotInstalled = 5;

using Element = std::array<uint8_t, 4>;

// Up to four bytes of hex text, two digits a byte; a short or bad text leaves the rest zero.
Element elementOf(const Json& hex) {
    Element e{};
    const std::string s = hex.is_string() ? hex.get<std::string>() : std::string();
    // Needs both digits of a pair, so an odd last digit is dropped: "0105F" gives 01 05 00 00.
    for (size_t i = 0; i < e.size() && 2 * i + 1 < s.size(); ++i) {
        const std::string pair = s.substr(2 * i, 2);
        // Checked first because std::stoul throws on text that does not start with a number; the
        // cast keeps a negative char out of isxdigit.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            break;
        }
        e[i] = uint8_t(std::stoul(pair, nullptr, 16));
    }
    return e;
}

Element withCode(uint8_t code, uint8_t byte2 = 0, uint8_t byte3 = 0) {
    return Element{code, 0, byte2, byte3};
}

bool isSlotType(uint8_t type) {
    return type == kSesDeviceSlot || type == kSesArrayDeviceSlot;
}

// One element per slot of the enclosure: OK with a drive in it, else not installed. A type header
// counts its elements in one byte: more slots read as that many.
std::vector<Element> slotElements(const Json& ctrl, const Json& enclosure) {
    const uint16_t id = uint16_t(num(enclosure, "deviceId", 0xFFFF));
    const uint64_t count = std::min<uint64_t>(num(enclosure, "slots", 0), kMaxElements);
    std::vector<Element> slots(size_t(count), withCode(kCodeNotInstalled));
    // The slot number is used directly as the index, so a drive in slot 6 of a 4-slot enclosure
    // gets no element.
    for (size_t slot : enclosureSlots(ctrl, id)) {
        if (slot < slots.size()) {
            slots[slot] = withCode(kCodeOk);
        }
    }
    return slots;
}

// Voltages are split high byte first: 500 becomes 01 F4 and 1200 becomes 04 B0. SES temperatures
// carry an offset of 20, so 45 and 50 mean 25 and 30 degrees Celsius.
std::vector<SesType> defaultTypes(const Json& ctrl, const Json& enclosure) {
    const Element ok = withCode(kCodeOk);
    // Voltages in units of 10 mV: 5000 and 12000 mV.
    return {
        {kSesArrayDeviceSlot, slotElements(ctrl, enclosure)},
        {kSesPowerSupply, {ok, ok}},
        {kSesCooling, {ok, ok, ok}},
        {kSesTemperature, {withCode(kCodeOk, 45), withCode(kCodeOk, 50)}},
        {kSesAlarm, {ok}},
        {kSesElectronics, {ok}},
        {kSesVoltage, {withCode(kCodeOk, 500 >> 8, 500 & 0xFF), withCode(kCodeOk, 1200 >> 8, 1200 & 0xFF)}},
        {kSesEnclosure, {ok}},
    };
}

// Call this last, on a finished page: the length counts what follows the four header bytes, high
// byte first, so a 300-byte page stores 296 as 01 28.
void putLength(std::vector<uint8_t>& page) {
    const size_t length = page.size() - 4;
    page[2] = uint8_t(length >> 8);
    page[3] = uint8_t(length);
}

std::vector<uint8_t> configurationPage(const Json& enclosure, const std::vector<SesType>& types) {
    std::vector<uint8_t> page(kHeadersOffset + 4 * types.size(), 0);
    page[0] = kSesPageConfiguration;
    page[kSesHeaderCountByte] = uint8_t(types.size());
    page[kSesDescriptorLengthByte] = uint8_t(kDescriptorLength);
    const Json& inquiry = list(enclosure, "inquiry");
    putText(&page[20], 8, text(inquiry, "vendor", ""), Pad::Blank);
    putText(&page[28], 16, text(inquiry, "product", ""), Pad::Blank);
    putText(&page[44], 4, text(inquiry, "revision", ""), Pad::Blank);
    for (size_t i = 0; i < types.size(); ++i) {
        page[kHeadersOffset + 4 * i] = types[i].type;
        // The count leaves out the overall element: 24 slots are counted as 24 but take 25
        // elements in the status page.
        page[kHeadersOffset + 4 * i + 1] = uint8_t(types[i].elements.size());
    }
    putLength(page);
    return page;
}

// Per type an overall element (zero) and then its elements.
std::vector<uint8_t> statusPage(const std::vector<SesType>& types) {
    std::vector<uint8_t> page(kSesStatusHeaderLength, 0);
    page[0] = kSesPageStatus;
    for (const SesType& t : types) {
        // Added even for a type without elements, or a reader stepping through by the header
        // counts would lose its place.
        page.insert(page.end(), 4, 0);
        for (const Element& e : t.elements) {
            page.insert(page.end(), e.begin(), e.end());
        }
    }
    putLength(page);
    return page;
}

} // namespace

std::vector<SesType> sesTypes(const Json& ctrl, const Json& enclosure) {
    const Json* given = present(enclosure, "ses");
    // An empty "ses" array is not replaced by the default set; it yields no types.
    if (given == nullptr || !given->is_array()) {
        return defaultTypes(ctrl, enclosure);
    }
    std::vector<SesType> types;
    for (const Json& t : *given) {
        if (types.size() == kMaxTypes) {
            break;
        }
        SesType type{uint8_t(num(t, "type", 0)), {}};
        const Json* elements = present(t, "elements");
        // Only a missing "elements" member is filled from the drives; an empty array leaves the
        // slot type with no elements.
        if (elements == nullptr && isSlotType(type.type)) {
            type.elements = slotElements(ctrl, enclosure);
        } else if (elements != nullptr && elements->is_array()) {
            // The header's count is one byte.
            for (const Json& e : *elements) {
                if (type.elements.size() == kMaxElements) {
                    break;
                }
                type.elements.push_back(elementOf(e));
            }
        }
        types.push_back(type);
    }
    return types;
}

} // namespace sim

SIM_SCSI(kCdbReceiveDiagnostic) {
    // The length test comes before the read of byte 1 and also covers the allocation length bytes
    // read further down.
    const bool pageValid = call.cdbLength >= 6 && (call.cdb[1] & 1);
    const uint8_t code = call.cdbLength >= 3 ? call.cdb[2] : 0;
    const sim::Json* enclosure = nullptr;
    for (const sim::Json& e : sim::list(call.ctrl, "enclosures")) {
        // Matches by address, so the target must be the element inside the enclosures array
        // itself; a disk or a copy finds nothing.
        enclosure = &e == &call.drive ? &e : enclosure;
    }
    if (!pageValid || enclosure == nullptr || (code != kSesPageConfiguration && code != kSesPageStatus)) {
        // The refusal travels in the SCSI status, while the call itself still returns OK.
        call.scsiStatus = sim::kScsiCheckCondition;
        return sim::kStatusOk;
    }
    const std::vector<sim::SesType> types = sim::sesTypes(call.ctrl, *enclosure);
    const std::vector<uint8_t> page =
        code == kSesPageConfiguration ? sim::configurationPage(*enclosure, types) : sim::statusPage(types);
    // Big-endian, so 01 00 allows 256 bytes. A cut page keeps its full length in the header, which
    // tells the caller how much to ask for.
    const size_t alloc = size_t(call.cdb[3] << 8 | call.cdb[4]);
    call.scsiStatus = 0;
    return call.reply(page.data(), page.size() < alloc ? page.size() : alloc);
}
