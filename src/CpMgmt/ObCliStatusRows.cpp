// The rows of the "Detailed Status" member of the result envelope, one builder per kind of row.
#include "CpMgmt/ObCliRootCp.h"

#include <cstdarg>
#include <cstdio>

namespace {

const size_t kRowTextSize = 100;

// "Status", "ErrCd" and "ErrMsg" of a result row: "-" as the message of a success.
void fillResultColumns(u32 status, const std::string& message, json::Object& row) {
    row["Status"] = status != 0 ? "Failed" : "Success";
    row["ErrCd"] = json::UnknownElement(status);
    row["ErrMsg"] = status != 0 ? message : std::string("-");
}

} // namespace

std::string printed(const char* format, ...) {
    char text[kRowTextSize] = {0};
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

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

void ObCliRootCp::fillVdStatusRow(int vd, const std::string& operation, u32 errorCode,
                                  const std::string& errorText, json::Object& row) {
    row["VD"] = json::Integer(vd);
    row["Operation"] = operation.empty() ? std::string("-") : operation;
    fillResultColumns(errorCode, errorText, row);
}

void ObCliRootCp::fillVdRow(u32 vd, u32 status, const std::string& message, json::Object& row) {
    row["VD"] = json::UnknownElement(unsigned(vd));
    fillResultColumns(status, message, row);
}

void ObCliRootCp::fillCtrlStatusRow(u8 controller, u32 status, const std::string& message,
                                    json::Object& row) {
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    fillResultColumns(status, message, row);
}

void ObCliRootCp::fillEnclStatusRow(u8 controller, u32 enclosure, u32 status, const std::string& message,
                                    json::Object& row) {
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["EID"] = json::UnknownElement(enclosure);
    fillResultColumns(status, message, row);
}

void ObCliRootCp::fillCtrlVdStatusRow(u8 controller, u32 vd, u32 status, const std::string& message,
                                      json::Object& row) {
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["VD"] = json::UnknownElement(unsigned(vd));
    fillResultColumns(status, message, row);
}

void ObCliRootCp::fillMethodRow(u8 controller, u32 status, const std::string& method, const std::string& text,
                                json::Object& row) {
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["Method"] = method;
    if (status == 0) {
        row["Result"] = text;
        return;
    }
    row["Result"] = "-";
    row["ErrMsg"] = text;
    row["ErrCd"] = json::UnknownElement(status);
}

void ObCliRootCp::fillCtrlOperRow(u8 controller, u32 status, const std::string& operation,
                                  json::Object& row) {
    if (status == 0) {
        return;
    }
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["Status"] = "Failed";
    row["Ctrl_Oper"] = operation;
    row["ErrCd"] = json::UnknownElement(status);
}

void ObCliRootCp::fillPropertyRow(u8 controller, u32 status, const std::string& property,
                                  const std::string& text, json::Object& row) {
    if (status == 0) {
        row["Ctrl_Prop"] = property;
        row["Value"] = text;
        return;
    }
    row["Ctrl"] = json::UnknownElement(unsigned(controller));
    row["Status"] = "Failed";
    row["Ctrl_Prop"] = property;
    row["Value"] = "-";
    row["ErrMsg"] = text;
    row["ErrCd"] = json::UnknownElement(status);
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
