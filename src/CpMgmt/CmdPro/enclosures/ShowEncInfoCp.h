// /cx/eX|eall show [all|status]: one summary row per enclosure, its details (identity, vital product
// data, inquiry data), or the status of its elements read from its enclosure services pages.
#pragma once

#include <string>

#include "CpMgmt/ObCliRootCp.h"

struct EnclStatusExRecord;
struct EnclStatusRecord;
struct SesReadReport;
struct EnclListEntry;

class ShowEncInfoCp : public ObCliRootCp {
public:
    explicit ShowEncInfoCp(unsigned short variant);
    ~ShowEncInfoCp() override {}

    // 1 when some enclosure got a failure row, else 0; the run ends early, with the status of its
    // report, when the controller, the enclosure list or an enclosure's pages cannot be read.
    int process(CpController* unit, ParsedObject* parsed) override;

    // The element sections of show status; 0.
    static int addEnclElementSections(const EnclStatusRecord& record, json::Object& target);
    static int addEnclExtElementSections(const EnclStatusExRecord& record, json::Object& target);

private:
    // 0 row added; -2 failure row added instead; -1 after a report that ends the run.
    int addEnclSummaryRow(const EnclListEntry& entry, json::Array& rows);
    int addEnclDetails(const EnclListEntry& entry, json::Object& target);
    int addEnclStatus(const EnclListEntry& entry, json::Object& target);
    // The first report of a run fixes its envelope; the run ends with it.
    int report(int status, const std::string& text);
    int reportSesFailure(u16 deviceId, const SesReadReport& failure, bool basic);
    void addFailureRow(u32 enclosure, int status, const std::string& text);
    // The connector's name when the controller enumerates enclosures, else "Unavailable"; -1 after a
    // report.
    int connectorText(u8 connector, std::string* text);
    // The enclosure's inquiry data; -2 after a failure row.
    int readInquiry(u16 deviceId, u8* inquiry);

    Adapter* adapter = nullptr;
};
