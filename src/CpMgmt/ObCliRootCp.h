// The object-syntax dispatcher, base of every sub-processor: the command state shared by the
// dispatcher, the result envelope, the drive resolver and the sub-processors.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"
#include "core/json/Elements.h"

class CmdObject;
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
    void fillVdStatusRow(u8 vd, const std::string& operation, u32 errorCode, const std::string& errorText,
                         json::Object& row);
    void fillCtrlStatusRow(u8 controller, u32 status, const std::string& message, json::Object& row);
    // Replaces the row's members with a failed property row ("-" for an empty message).
    void fillPropertyFailureRow(u8 controller, const char* property, int status, const char* message,
                                json::Object& row);
    std::string getFwStatusText(int code);
    // The text of a code of 1 to 254 (buffer untouched without a row); "-" for 0 and codes of 255 up.
    void formatFwStatusText(u32 code, char* buffer);
    void setStatus(u32 code, const std::string& text);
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

    json::Array* detailedStatus;
    json::Array* responseArray;
    json::Object* responseData;

private:
    void resetCommandState();
    void setControllerInfo(CpController* unit);
    int resolveDrivesWithoutEnclosure(ObjectListView& view, List<PhysicalDevice*>* sorted,
                                      List<PhysicalDevice*>* drives);
    int resolveDrivesInEnclosures(CpController* unit, ObjectListView& view, List<PhysicalDevice*>* sorted,
                                  List<PhysicalDevice*>* drives);
};

// The resolved drives' order: enclosure id, then slot; equal when a read fails.
int compareDrivesByEnclosureSlot(PhysicalDevice** a, PhysicalDevice** b);
