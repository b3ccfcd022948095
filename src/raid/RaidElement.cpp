// Bases of the configuration objects: a facade (RaidElement) owns one data object (RaidElementData).
#include "raid/RaidElement.h"

#include <cstdio>
#include <typeinfo>

#include "ctrl/Controller.h"
#include "fwdata/DataBases.h"
#include "raid/HandOut.h"

RaidElementId::~RaidElementId() {}

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controller(controller), controllerId(controller ? controller->getControllerId() : nullptr), id(id) {}

RaidElementData::~RaidElementData() {
    delete id;
}

RaidElement::RaidElement(RaidElementData* data, Controller* controller)
    : controller(controller), data(data) {}

RaidElement::~RaidElement() {
    delete data;
}

RaidElementId* RaidElement::getId() const {
    return data ? data->getId() : nullptr;
}

VdId::~VdId() {}

VdIdZed::VdIdZed(u8, u16 ldRef, u16 seqNum)
    : VdId(static_cast<u8>(ldRef & 0xFF)), ldRef(ldRef), seqNum(seqNum) {}

VdIdZed::~VdIdZed() {}

std::string VdIdZed::toString() {
    char text[32];
    std::snprintf(text, sizeof text, "VD %u (0x%04X/%u)", targetId, ldRef, seqNum);
    return text;
}

u8 VdIdZed::equals(RaidElementId* other) {
    if (other == nullptr || typeid(*other) != typeid(VdIdZed)) {
        return 0;
    }
    return static_cast<VdIdZed*>(other)->getLdRef() == ldRef ? 1 : 0;
}

void VdIdZed::setLdRef(u16 value) {
    ldRef = value;
    targetId = static_cast<u8>(value & 0xFF);
}

Span::Span(SpanData* data, Controller* controller)
    : RaidElement(data, controller), spanData(data), array(nullptr) {}

Span::~Span() {}

int Span::getArray(Array** out) {
    return handOut(array, out);
}

int Span::getStartBlock(u64* out) {
    return spanData ? spanData->getStartBlock(out) : -1;
}

int Span::getNumBlocks(u64* out) {
    return spanData ? spanData->getNumBlocks(out) : -1;
}

RaidElement* Span::create(RaidElementData* data, Controller* controller) {
    SpanData* span = dynamic_cast<SpanData*>(data);
    if (span == nullptr) {
        return nullptr;
    }
    return new Span(span, controller);
}
