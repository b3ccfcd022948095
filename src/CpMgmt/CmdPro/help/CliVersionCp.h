// -Version -Ctrl|-Cli|-Driver|-Pd: the controller's product, serial number and firmware package, the
// tool's version banner, the kernel driver's version or the drives' models and firmware revisions.
#pragma once

#include "CpMgmt/CommandProcessor.h"
#include "wire/blocks/CtrlInfoBlock.h"

class CliVersionCp : public CommandProcessor {
public:
    CliVersionCp() : info{} {}
    ~CliVersionCp() override {}

    // 0; -1 without the parsed object, for no component or -uEfi, or when the drives cannot be listed;
    // else the status of the controller information read, which every component needs.
    int process(CpController* unit, ParsedObject* parsed) override;

    int printCtrlVersion();
    int printCliVersion();
    // Silent when the driver's node cannot be opened or does not answer.
    int printDriverVersion();
    int printPdVersions(CpController* unit, ParsedObject* parsed);

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    CtrlInfoBlock info;
};
