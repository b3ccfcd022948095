// The rows of the "Detailed Status" member of the result envelope, one builder per kind of row.
#include "CpMgmt/ObCliRootCp.h"

const char* ObCliRootCp::statusWord(u32 status) {
    return status != 0 ? "Failure" : "Success";
}

void ObCliRootCp::addDriveStatusRow(const char* drive, const char* errorText, u32 errorCode) {
    json::Object row;
    row["Drive"] = drive ? drive : "";
    row["Status"] = statusWord(errorCode);
    row["ErrCd"] = json::Integer(long(i32(errorCode)));
    row["ErrMsg"] = errorText ? errorText : "";
    if (detailedStatus) {
        detailedStatus->Insert(row);
    }
}

void ObCliRootCp::fillVdStatusRow(u8 vd, const std::string& operation, u32 errorCode,
                                  const std::string& errorText, json::Object& row) {
    row["VD"] = json::Integer(vd);
    row["Operation"] = operation.empty() ? std::string("-") : operation;
    row["Status"] = errorCode != 0 ? "Failed" : "Success";
    row["ErrCd"] = json::Integer(long(i32(errorCode)));
    row["ErrMsg"] = errorCode != 0 ? errorText : std::string("-");
}

void ObCliRootCp::fillCtrlStatusRow(u8 controller, u32 status, const std::string& message, json::Object& row) {
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["Status"] = status != 0 ? "Failed" : "Success";
    row["ErrCd"] = json::UnknownElement(status);
    row["ErrMsg"] = status != 0 ? message : std::string("-");
}

void ObCliRootCp::fillPropertyFailureRow(u8 controller, const char* property, int status, const char* message,
                                         json::Object& row) {
    row.Clear();
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["Status"] = "Failed";
    row["Property"] = property;
    row["ErrMsg"] = (message && *message) ? message : "-";
    row["ErrCd"] = json::UnknownElement(status);
}
