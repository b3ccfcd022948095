// A hot spare: global (for any array) or dedicated to the arrays it lists.
#include "raid/Spare.h"

#include <cstdio>

#include "core/json/Elements.h"
#include "raid/Array.h"
#include "raid/HandOut.h"
#include "raid/ListUtil.h"
#include "raid/PhysicalDevice.h"

// Ties a spare's data record to its drive and to the arrays it protects, and renders the result as
// text or as a table row. The arrays pointer decides the kind: while it is null the spare is shown
// as global, and addArray turns it into a dedicated one. The list object is owned, whereas the
// drive is borrowed and may point back at the spare.
Spare::Spare(SpareData* data, Controller* controller)
    : RaidElement(data, controller), spareData(data), drive(nullptr), arrays(nullptr) {}

Spare::~Spare() {
    // The drive may have been given another spare meanwhile, so its back pointer is cleared only
    // if it still names this one. Left alone, it would point at a freed object.
    if (drive != nullptr && drive->getSpare() == this) {
        drive->setSpare(nullptr);
    }
    delete arrays;
}

RaidElement* Spare::create(RaidElementData* data, Controller* controller) {
    // Data of another kind makes the cast null, and no element is created.
    SpareData* spare = dynamic_cast<SpareData*>(data);
    return spare ? new Spare(spare, controller) : nullptr;
}

int Spare::setPhysicalDevice(PhysicalDevice* value) {
    drive = value;
    return 0;
}

int Spare::getPhysicalDevice(PhysicalDevice** out) {
    return handOut(drive, out);
}

int Spare::addArray(Array* array) {
    return appendCreating(&arrays, array);
}

int Spare::getArrayList(ArrayList<Array*>** out) {
    return handOut(arrays, out);
}

std::string Spare::arrayRefText() {
    std::string text;
    for (u32 i = 0; arrays && i < arrays->size(); ++i) {
        u16 ref = 0;
        Array* array = arrays->get(i);
        if (array == nullptr || array->getArrayRef(&ref) != 0) {
            continue;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d", ref);
        text += (i == 0 ? "" : ", ") + std::string(number);
    }
    return text;
}

std::string Spare::toString() {
    u8 affinity = 0;
    u8 revertible = 0;
    // The statuses are ignored: a flag that its read does not write stays 0 and is shown as
    // absent.
    hasEnclosureAffinity(&affinity);
    isRevertible(&revertible);
    std::string text = "Hotspare Information: \n";
    text += "Type: ";
    text += arrays ? "Dedicated" : "Global";
    if (affinity) {
        text += ", with enclosure affinity";
    }
    if (revertible) {
        text += ", is revertible";
    }
    text += "\n";
    if (arrays) {
        text += "Array #: " + arrayRefText();
    }
    return text + "\n";
}

int Spare::addToSpareTable(json::Object& row) {
    u8 affinity = 0;
    u8 revertible = 0;
    hasEnclosureAffinity(&affinity);
    isRevertible(&revertible);
    row["Type"] = std::string(arrays ? "Dedicated Hot Spare" : "Global Hot Spare");
    row["Enclosure Affinity"] = std::string(affinity ? "Yes" : "No");
    row["Revertible"] = std::string(revertible ? "Yes" : "No");
    if (arrays) {
        row["Dedicated Array(s)"] = arrayRefText();
    }
    return 0;
}
