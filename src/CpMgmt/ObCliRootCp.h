// The object-syntax dispatcher, base of every sub-processor: the command state shared by the
// dispatcher, the result envelope, the drive resolver and the sub-processors.
#pragma once

#include <functional>
#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "core/json/Elements.h"

class Adapter;
class CmdObject;
class KeyValue;
class ObjectListView;
class PhysicalDevice;
class RaidManager;
class VirtualDisk;

class ObCliRootCp : public CommandProcessor {
public:
    ObCliRootCp();
    ~ObCliRootCp() override {}

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

    // Runs the sub-processor of the command object's sub-command id, then writes the result envelope
    // from the processor's returned status, its status text (setStatus) and its data, unless the
    // processor prints its own output; always 0. Sub-processors fill their data and status and return.
    int process(CpController* unit, ParsedObject* parsed) override;
    // Prints a failed status block ("On Controller %d, Operation failed!" without a text); -1.
    virtual int reportFailure(unsigned char code, unsigned char controller, const char* text);

    // The result envelope, written by the dispatcher only; 0.
    int writeResult(u32 status, std::string description);
    void writeOutput(const json::Object& element);

    // Status rows (ObCliStatusRows.cpp). "Failure" for a non-zero status, else "Success".
    static const char* statusWord(u32 status);
    void addDriveStatusRow(const char* drive, const char* errorText, u32 errorCode);
    // The virtual drive as the command named it.
    void fillVdStatusRow(int vd, const std::string& operation, u32 errorCode, const std::string& errorText,
                         json::Object& row);
    // Result rows: "Status" "Success" / "Failed", "ErrCd", "ErrMsg" ("-" on success) after the object's
    // numbers.
    static void fillVdRow(u32 vd, u32 status, const std::string& message, json::Object& row);
    static void fillCtrlStatusRow(u8 controller, u32 status, const std::string& message, json::Object& row);
    // The enclosure as the command named it.
    static void fillEnclStatusRow(u8 controller, u32 enclosure, u32 status, const std::string& message,
                                  json::Object& row);
    static void fillCtrlVdStatusRow(u8 controller, u32 vd, u32 status, const std::string& message,
                                    json::Object& row);
    // "Ctrl", "Method", "Result" the text; failed: "Result" "-", "ErrMsg" the text, "ErrCd".
    static void fillMethodRow(u8 controller, u32 status, const std::string& method, const std::string& text,
                              json::Object& row);
    // A failed operation's row; nothing on success.
    static void fillCtrlOperRow(u8 controller, u32 status, const std::string& operation, json::Object& row);
    // "Ctrl_Prop", "Value"; failed: "Ctrl", "Status", "Ctrl_Prop", "Value" "-", "ErrMsg" the text, "ErrCd".
    static void fillPropertyRow(u8 controller, u32 status, const std::string& property, const std::string& text,
                                json::Object& row);
    // Replaces the row's members with a failed property row ("-" for an empty message).
    void fillPropertyFailureRow(u8 controller, const char* property, int status, const char* message,
                                json::Object& row);
    std::string getFwStatusText(int code);
    // The text of a code of 1 to 254 (buffer untouched without a row); "-" for 0 and codes of 255 up.
    void formatFwStatusText(u32 code, char* buffer);
    void setStatus(u32 code, const std::string& text);
    // Records a command status with a command's texts; returns the status. A failure without a text
    // takes an earlier recorded failure's text, else the firmware text, else the failure text; a
    // failure's text gives way to the firmware text (or, when joined, becomes "<firmware>, <text>");
    // a success without a text takes the success text.
    struct CommandStatusTexts {
        const char* success;
        const char* failure;
        bool joinFirmwareText;
    };
    int setCommandStatus(int status, std::string text, const CommandStatusTexts& texts);
    enum CommandStatusKind {
#define COMMAND_STATUS_TEXTS(name, success, failure, join) STATUS_TEXTS_##name,
#include "CpMgmt/CommandStatusTexts.def"
#undef COMMAND_STATUS_TEXTS
    };
    static const CommandStatusTexts& commandStatusTexts(CommandStatusKind kind);
    // Deletes every entry of a list the caller owns, then the list; a null list is ignored. 0.
    template <typename T> static int freeOwnedList(ArrayList<T*>* list) {
        deleteWithEntries<T>(list);
        return 0;
    }
    u8 getControllerId() const { return controllerNumber; }
    // The unit's controller number as the object syntax shows it: 0 for a unit without one.
    static u8 shownControllerNumber(CpController* unit);

    // Drive resolver and selections over the running command's object list. A resolver failure records
    // its status text (setStatus) and returns non-zero.
    int resolveDrives(CpController* unit, CmdObject* command, List<PhysicalDevice*>* drives);
    bool isDriveInSelectedDgs(PhysicalDevice* drive, ObjectListView* objects);
    bool isDgSelected(int driveGroup, ObjectListView* objects);
    bool isVdInSelectedDgs(VirtualDisk* vd, ObjectListView* objects);
    bool isVdSelected(VirtualDisk* vd, ObjectListView* objects);
    bool allSelectedVdsExist(ObjectListView* objects);
    bool allSelectedDrivesExist(ObjectListView* objects);
    // The drive address a drive-list pair names (its slot entry and enclosure entry): false when the
    // numbers fit no drive (a slot of 0 to 255; an enclosure typed 0 to 65534, or the absent one).
    static bool driveAddressOf(KeyValue* slot, KeyValue* enclosure, u16* enclosureId, u8* slotNumber);

    // Class-wide command state.
    static u8 controllerNumber;
    static u8 noController;
    static RaidManager* raidManager;
    static CpController* cpController;
    static u32 statusCode;
    static std::string statusText;
    static std::string operationName;
    static u8 showDetailedAlways;

protected:
    explicit ObCliRootCp(unsigned short id);

    // The opening of a run (ObCliOperation.cpp). Texts left null skip their step; a failed step records
    // status -1 with its text (an empty one for a missing command) and returns -1.
    struct RunOpening {
        const char* noManagerText;
        const char* noAdapterText;
        bool refresh;     // refresh the configuration before the adapter is read
        bool keepManager; // the manager and the unit become raidManager and cpController
    };
    struct RunStart {
        u8 controller = 0;
        RaidManager* manager = nullptr;
        Adapter* adapter = nullptr;
    };
    int openRun(CpController* unit, CmdObject* command, const RunOpening& opening, RunStart* start);
    // The opening of the drive-addressed commands: the manager kept, its absence told.
    static const RunOpening kDriveRunOpening;
    // The opening of the controller commands that only need the adapter.
    static const RunOpening kAdapterRunOpening;

    // The endings of a run: each records the envelope's status and text and returns the status for the
    // dispatcher to write.
    // Failed rows become "Detailed Status", the successful ones the response data's section; 1 when a row
    // failed, else 0.
    int endWithRows(json::Array& failures, json::Array& successes, const char* section);
    // One operation: a failure adds its operation row to the rows, which become "Detailed Status"; a
    // success's description is the success text. 1 on failure, else 0.
    int endWithOperation(int status, const std::string& operation, const std::string& successText,
                         json::Array& rows);
    // One drive's step: firmware status (0 success) or a refusal text decided before any firmware command
    // (its row shows the status, -1 unless a query failed). A failure's row shows the status text, or the
    // step's own message when it gives one. An ending refusal ends the whole command with status -1 and
    // its text as the description.
    struct DriveOutcome {
        int status;
        std::string refusal;
        std::string message;
        bool endsCommand;
        static DriveOutcome done(int firmwareStatus) {
            return DriveOutcome{firmwareStatus, std::string(), std::string(), false};
        }
        static DriveOutcome refused(const std::string& text) { return DriveOutcome{-1, text, std::string(), false}; }
        static DriveOutcome refusedWith(int status, const std::string& text) {
            return DriveOutcome{status, text, std::string(), false};
        }
        static DriveOutcome failed(int status, const std::string& text) {
            return DriveOutcome{status, std::string(), text, false};
        }
        static DriveOutcome ending(const std::string& text) { return DriveOutcome{-1, text, std::string(), true}; }
        // The controller's allowed operations do not permit it.
        static DriveOutcome notAllowed() { return refused("Operation not allowed."); }
    };
    // Whether the drive's permission query answered 1; a query that fails refuses.
    static bool driveAllows(PhysicalDevice* drive, int (PhysicalDevice::*query)(u8*));
    // A look at the resolved drives before any step: 0 goes on; else the run ends with that status and
    // the check has recorded the envelope's text.
    using DriveListCheck = std::function<int(List<PhysicalDevice*>& drives)>;
    // Runs the step on every drive the command addresses, one drive row each; the status is 255 after an
    // address that matched nothing or a refusal, the byte of a firmware failure (never 0), else 0. A resolver
    // failure's status is returned as it is; a missing command fails with -1.
    int runOnDrives(CpController* unit, CmdObject* command,
                    const std::function<DriveOutcome(PhysicalDevice* drive)>& step,
                    const DriveListCheck& check = DriveListCheck());
    // The device's row of an outcome; the collective status after it (the given one on success).
    u8 addOutcomeRow(const std::string& name, const DriveOutcome& outcome, u8 collective);
    // The number of drives the running runOnDrives resolved.
    u32 resolvedDriveCount = 0;
    // The name of a drive row: "/c%d/e%d/s%d", or "/c%d/s%d" without an enclosure (65535).
    static std::string driveRowName(u8 controller, u16 enclosure, u8 slot);
    // The same for a drive of the running command's controller.
    std::string driveName(PhysicalDevice* drive);

    json::Array* detailedStatus;
    json::Array* responseArray;
    json::Object* responseData;

private:
    void resetCommandState();
    void setControllerInfo(CpController* unit);
    int resolveDrivesWithoutEnclosure(ObjectListView& view, List<PhysicalDevice*>* sorted,
                                      List<PhysicalDevice*>* drives);
    int resolveDrivesInEnclosures(ObjectListView& view, List<PhysicalDevice*>* sorted,
                                  List<PhysicalDevice*>* drives);
};

// A row text from a printf format, cut at 99 characters as the rows' 100-byte texts are.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The resolved drives' order: enclosure id, then slot; equal when a read fails.
int compareDrivesByEnclosureSlot(PhysicalDevice** a, PhysicalDevice** b);
