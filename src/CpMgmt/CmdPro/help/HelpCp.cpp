// help (h, ?) of the object syntax.
#include "CpMgmt/CmdPro/help/HelpCp.h"

#include <algorithm>

#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/CmdObject.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "core/json/Writer.h"

HelpCp::HelpCp(unsigned short) {}

const std::vector<HelpEntry>& HelpCp::getHelpTable() {
    return helpTableRows();
}

bool HelpCp::isUnavailable(const HelpEntry& row) {
    return row.subCommand != 0 && CpSubFactory::getInstance()->isEmpty(u16(row.subCommand));
}

bool HelpCp::keyMatches(const std::vector<u32>& user, const HelpEntry& row) {
    if (isUnavailable(row)) {
        return false;
    }
    for (u32 id : user) {
        if (id != TOKEN_ASTERIX && std::find(row.key.begin(), row.key.end(), id) == row.key.end()) {
            return false;
        }
    }
    return true;
}

bool HelpCp::preferDetailed(std::vector<u32>& user, const std::vector<HelpEntry>& table) {
    long matches = std::count_if(table.begin(), table.end(),
                                 [&user](const HelpEntry& row) { return keyMatches(user, row); });
    if (matches != 1 || user.empty()) {
        return false;
    }
    std::vector<u32>::iterator marker = std::find(user.begin(), user.end(), u32(TOKEN_TAG_CMDSYTX));
    if (marker != user.end()) {
        *marker = TOKEN_TAG_DETAILED;
    }
    return true;
}

bool HelpCp::isVerbose(const std::vector<u32>& user) {
    return std::find(user.begin(), user.end(), u32(TOKEN_TAG_DETAILED)) != user.end();
}

std::vector<const HelpEntry*> HelpCp::findRows(std::vector<u32>& user, const std::vector<HelpEntry>& table) {
    preferDetailed(user, table);
    std::vector<const HelpEntry*> rows;
    for (const HelpEntry& row : table) {
        if (keyMatches(user, row)) {
            rows.push_back(&row);
        }
    }
    return rows;
}

void HelpCp::writeAnswer(std::vector<u32> user, bool generalHelp) {
    std::string& out = outputText();
    out = helpBanner();
    if (generalHelp) {
        out += generalHelpText();
        return;
    }
    std::vector<const HelpEntry*> rows = findRows(user);
    for (const HelpEntry* row : rows) {
        row->print();
        out += isVerbose(user) ? "\n\n" : "";
    }
    if (rows.empty()) {
        out += kHelpNotFound;
        out += generalHelpText();
    }
}

int HelpCp::process(CpController*, ParsedObject* parsed) {
    CmdObject* command = parsedAs<CmdObject>(parsed);
    std::vector<u32> user;
    bool generalHelp = false;
    if (command) {
        ObjectListView objects(command->getObjectList());
        for (u32 n = 0; n < objects.countObjects(TOKEN_HELP_TAG); ++n) {
            user.push_back(u32(getObjectNumber(objects.getObject(TOKEN_HELP_TAG, n))));
        }
        generalHelp = objects.countObjects(TOKEN_HELP_HELP) > 0;
    }
    writeAnswer(user, generalHelp);
    json::Writer* writer = currentWriter();
    if (getOutputMode() == OUTPUT_MODE_JSON && getObjectPageLength() == 0 && writer) {
        // One JSON string inside the frame, so that the output stays one document; it holds what the
        // text mode prints, the emitter's last newline included.
        std::string text;
        text.swap(outputText());
        writer->Write(json::String(text + "\n"));
    }
    emitOutput();
    return 0;
}

OBJECT_SYNTAX_CREATOR(HelpCp)
