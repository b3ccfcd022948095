// Detect methods: given a controller's PCI identity, each answers a controller kind or 255.
#include "ctrl/DetectMethods.h"

#include "ctrl/Controller.h"

namespace {

// Owns the detect-method lists and deletes them at process exit.
class ControllerDetectMethodListContainer {
public:
    static ControllerDetectMethodListContainer& getInstance() {
        static ControllerDetectMethodListContainer instance;
        return instance;
    }
    ~ControllerDetectMethodListContainer() {
        for (u32 i = 0; i < owned.size(); ++i) {
            delete owned.get(i);
        }
    }
    ControllerDetectMethodList* get(DetectList list, bool create) {
        ControllerDetectMethodList*& slot = lists[static_cast<int>(list)];
        if (!slot && create) {
            slot = new ControllerDetectMethodList;
            if (slot) {
                owned.add(slot);
            }
        }
        return slot;
    }

private:
    ControllerDetectMethodListContainer() : owned(4), lists{} {}
    ArrayList<ControllerDetectMethodList*> owned;
    ControllerDetectMethodList* lists[3];
};

} // namespace

void ControllerDetectMethodList::add(DetectMethod method) {
    if (count < kMax) {
        methods[count++] = method;
    }
}

u16 ControllerDetectMethodList::run(CddpData* identity) const {
    for (u8 i = 0; i < count; ++i) {
        u16 kind = methods[i] ? methods[i](identity) : u16(CTRL_KIND_NONE);
        if (kind != CTRL_KIND_NONE) {
            return kind;
        }
    }
    return CTRL_KIND_NONE;
}

void addDetectMethod(DetectList list, DetectMethod method) {
    ControllerDetectMethodList* methods = ControllerDetectMethodListContainer::getInstance().get(list, true);
    if (methods) {
        methods->add(method);
    }
}

u8 detectMethodCount(DetectList list) {
    ControllerDetectMethodList* methods = ControllerDetectMethodListContainer::getInstance().get(list, false);
    return methods ? methods->getCount() : 0;
}

u16 runDetectList(DetectList list, CddpData* identity) {
    ControllerDetectMethodList* methods = ControllerDetectMethodListContainer::getInstance().get(list, false);
    return methods ? methods->run(identity) : u16(CTRL_KIND_NONE);
}

u16 detectControllerKind(CddpData* identity) {
    return runDetectList(DetectList::TopLevel, identity);
}
