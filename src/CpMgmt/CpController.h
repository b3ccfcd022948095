// Execution units: one command on one controller (or on none), and the factory of unit kinds.
#pragma once

#include "cmdline/CBFunctor.h"
#include "core/Types.h"

class CommandProcessor;
class Controller;
class ParsedObject;

class CpController {
public:
    // A null controller makes the unit without controller (help and version commands).
    CpController(Controller* controller, ParsedObject* parsed);
    virtual u16 kind() const { return 0; }
    // Refreshes the controller, checks it can be served, then runs the processor of the command token.
    virtual int execute();
    virtual Controller* getController() const { return controller; }
    // Deletes the parsed object and the processor, never the controller.
    virtual ~CpController();

    // True without a processor, else the processor's answer.
    bool isDone();
    ParsedObject* getParsedObject() const { return parsedObject; }

private:
    CpController(const CpController&) = delete;
    CpController& operator=(const CpController&) = delete;

    // The refresh, OEM mode and compatibility checks of a unit with a controller: 0 to go on.
    int prepareController(int* result);

    Controller* controller;
    ParsedObject* parsedObject;
    CommandProcessor* processor;
};

// Unit kinds mirror the controller kinds; only the concrete one can be made.
class OemCpController : public virtual CpController {
public:
    OemCpController(Controller* c, ParsedObject* p) : CpController(c, p) {}
    u16 kind() const override { return 1; }
    ~OemCpController() override = 0;
};

class ProtocolCpController : public virtual CpController {
public:
    ProtocolCpController(Controller* c, ParsedObject* p) : CpController(c, p) {}
    u16 kind() const override { return 2; }
    ~ProtocolCpController() override = 0;
};

class VorCpController : public OemCpController {
public:
    VorCpController(Controller* c, ParsedObject* p) : CpController(c, p), OemCpController(c, p) {}
    u16 kind() const override { return 4; }
    ~VorCpController() override = 0;
};

class SasCpController : public ProtocolCpController {
public:
    SasCpController(Controller* c, ParsedObject* p) : CpController(c, p), ProtocolCpController(c, p) {}
    u16 kind() const override { return 5; }
    ~SasCpController() override = 0;
};

class RAIDCpController : public virtual CpController {
public:
    RAIDCpController(Controller* c, ParsedObject* p) : CpController(c, p) {}
    u16 kind() const override { return 10; }
    ~RAIDCpController() override = 0;
};

class HwrCpController : public RAIDCpController {
public:
    HwrCpController(Controller* c, ParsedObject* p) : CpController(c, p), RAIDCpController(c, p) {}
    u16 kind() const override { return 11; }
    ~HwrCpController() override = 0;
};

class VorSasHwrCpController : public VorCpController, public SasCpController, public HwrCpController {
public:
    VorSasHwrCpController(Controller* c, ParsedObject* p);
    u16 kind() const override { return 7; }
    ~VorSasHwrCpController() override {}

    static CpController* create(Controller* controller, ParsedObject* parsed);
};

typedef CBFunctor2wRet<Controller*, ParsedObject*, CpController*> CpControllerCreator;

class CpControllerFactory {
public:
    enum : u16 { KIND_COUNT = 32 };

    static CpControllerFactory* getInstance();
    // Stores the creator at the kind's entry, replacing what was there.
    virtual void registerCreator(u16 kind, const CpControllerCreator& creator);
    // The unit of the controller's kind, or null when no creator serves that kind.
    virtual CpController* create(Controller* controller, ParsedObject* parsed);
    virtual ~CpControllerFactory() {}

private:
    CpControllerFactory() {}
    CpControllerCreator creators[KIND_COUNT];
};

template <class T> class CpControllerRegistration {
public:
    explicit CpControllerRegistration(u16 kind) {
        CpControllerCreator creator = makeFunctor((CpControllerCreator*)nullptr, &T::create);
        CpControllerFactory* factory = CpControllerFactory::getInstance();
        if (factory) {
            factory->registerCreator(kind, creator);
        }
    }
    virtual ~CpControllerRegistration() {}
};

// Registers the unit kinds; the second and later calls do nothing.
void registerCpControllerKinds();

// True when a unit's failure message must become a status block: object syntax with J keeps its output
// one JSON document.
bool reportsFailureAsBlock();
