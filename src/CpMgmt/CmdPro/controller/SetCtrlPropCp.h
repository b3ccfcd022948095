// /cx set <word>=<value>...: every property of one command is one controller-properties update. Each
// entry whose key stands in SetCtrlPropHandlers.def runs that row's handler, which adds one row; the
// rest are skipped.
#pragma once

#include <string>

#include "CpMgmt/CmdPro/controller/CtrlCapability.h"
#include "CpMgmt/ObCliRootCp.h"
#include "wire/blocks/CtrlInfoBlock.h"

class SetCtrlPropCp;

// What a command's handlers share. A handler reports only through the rows, anyFailed and status.
struct PropertySetContext {
    SetCtrlPropCp* processor = nullptr;
    CpController* unit = nullptr;
    CmdObject* command = nullptr;
    ObjectListView* objects = nullptr;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    u8 controller = 0;
    // The entry being handled; a handler may advance it over the entries it reads itself.
    i32 index = 0;

    // The entry: its key, its text in upper case and the text read as a number (atoi) with its low bits.
    u16 commandId = 0;
    u16 key = 0;
    std::string value;
    i32 number = 0;
    u8 numberByte = 0;
    u16 numberU16 = 0;

    // "Ctrl_Prop" of the rows: set from the dispatch row before the handler runs, kept between entries.
    std::string propertyName;
    std::string valueText;
    std::string errorText;
    // The envelope's "Description" when not empty.
    std::string description;
    // Read before the update opens; handlers test capability bits in it.
    CtrlInfoBlock info;

    json::Object row;
    json::Array propertyRows;
    json::Array failedRows;
    bool anyFailed = false;
    int status = 0;
    bool ccDisabledReported = false;

    // A handler that ends the command with its own result: nothing else reaches the envelope.
    bool resultFixed = false;
    int fixedStatus = 0;
    std::string fixedText;

    // A failure row with the error text (cut to 99 characters); sets the status and anyFailed.
    void fail(int failStatus, const std::string& text);
    // A success row with the value text (cut to 99 characters).
    void succeed(const std::string& text);
    // A step's outcome: the status, then a failure row with failText or a success row with valueText;
    // whether it succeeded.
    bool report(int stepStatus, const std::string& failText, const std::string& valueText);
    // The text converted to upper case character by character, as the entries' values are.
    static std::string upperCase(std::string text);
    // Fixes the envelope's status and text; the first call of a command wins.
    void endCommand(int endStatus, const std::string& text);
};

typedef void (*PropertySetHandler)(PropertySetContext& context);

// The handlers of the dispatch table.
#define CTRL_SET_HANDLER(key, name, handler) void handler(PropertySetContext& context);
#include "CpMgmt/CmdPro/controller/SetCtrlPropHandlers.def"
#undef CTRL_SET_HANDLER

class SetCtrlPropCp : public ObCliRootCp {
public:
    explicit SetCtrlPropCp(unsigned short variant);
    ~SetCtrlPropCp() override {}

    // The envelope's status: -1 (or the firmware status) when the update could not be opened, 1 when a
    // property failed, else 0.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The handler and display name of a key; null when no handler serves it.
    static PropertySetHandler handlerOf(u16 key, const char** name);

private:
    int openUpdate(PropertySetContext& context);
    void handleEntry(PropertySetContext& context);
    int closeUpdate(PropertySetContext& context);
};
