// show, show all, show ctrlcount: the machine as a whole. The number of controllers, the host, one
// overview row per controller and, for show all, the drives of each controller that need attention.
// Writes its own response; changes nothing.
#pragma once

#include <functional>
#include <string>

#include "CpMgmt/ObCliRootCp.h"

class CpControllerMgmt;

class ShowSystemCp : public ObCliRootCp {
public:
    explicit ShowSystemCp(unsigned short variant);
    ~ShowSystemCp() override;

    // Always 0; the outcome is in the status block.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The last blank-separated word of a product name; empty when it holds none.
    static std::string modelWord(const std::string& productName);
    // The overview's battery text of a health value; null when the row gets no "BBU" member.
    static const char* bbuText(u32 health);
    // The overview's power-saving text of the three conditions.
    static const char* hushdialText(bool unconfiguredSpinDown, bool spareSpinDown, bool vdPowerSaving);
    static std::string getSystemOverviewLegend();
    // Copies every member of from, in order, to the end of to.
    static void mergeObjectMembers(const json::Object& from, json::Object& to);

private:
    void showCtrlCount();
    void showSystemOverview();
    void showSystemOverviewAll();
    int addHostInfo(json::Object& out);
    // The host information into host and the overview rows; false when there is no controller and the
    // host information alone has been written.
    bool addHostAndRows(json::Object& host, json::Array& rows);
    // Runs the step for each unit in list order (null ones skipped) until one fails: 0 or that status.
    int forEachUnit(const std::function<int(CpController*)>& step);
    int addOverviewRows(json::Array& rows);
    int addOverviewRow(CpController* unit, json::Object& row);
    int addNeedAttention(json::Object& out);
    int addNeedAttentionDrives(CpController* unit, json::Array& rows);
    // Records a failed step: the first failure's status is the command's; the description becomes the
    // firmware text of the status, else the fallback.
    void recordFailure(int status, const char* fallback);
    void writeResponse(const json::Object& data);
    u8 controllerCount() const;

    CpControllerMgmt* management;   // not owned
    ArrayList<CpController*>* units; // owned, one per controller; null when none was found
    PhysicalDevice* lastAttentionDrive;
    u32 commandStatus;
    std::string description;
};
