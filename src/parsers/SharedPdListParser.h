// The parse of the drive commands whose parsed objects share one -PhysDrv list: the list and -PhysDrv
// handlers, and one object per adapter entry once a list was given.
#pragma once

#include "parsers/LegacyParser.h"
#include "parsers/SharedPdList.h"

class SharedPdListParser : public LegacyParser {
public:
    // Frees a drive list that no parsed object took over.
    ~SharedPdListParser() override;

    int handleDriveList(List<Token*>* tokens, unsigned char position);
    int handlePhysDrv(List<Token*>* tokens, unsigned char position);

protected:
    explicit SharedPdListParser(u16 commandId);

    // Runs the handlers: null when one refused its token or no drive list was given, else one new
    // PO(command id, list, rest..., adapter) per adapter entry, all sharing the list.
    template <class PO, class... Rest>
    ArrayList<ParsedObject*>* parseSharing(List<Token*>* tokens, const Rest&... rest) {
        return parseWithList<PO>(tokens, LIST_NEEDED, rest...);
    }
    // The same for a command whose list may be left out: the objects then hold a null list.
    template <class PO, class... Rest>
    ArrayList<ParsedObject*>* parseSharingOptional(List<Token*>* tokens, const Rest&... rest) {
        return parseWithList<PO>(tokens, LIST_OPTIONAL, rest...);
    }
    // The same, but a list that names no drive fails rather than reading as no list.
    template <class PO, class... Rest>
    ArrayList<ParsedObject*>* parseSharingOrNone(List<Token*>* tokens, const Rest&... rest) {
        return parseWithList<PO>(tokens, LIST_OPTIONAL_VALID, rest...);
    }

    // The list read so far; null before the list token.
    ArrayList<EnclSlotId*>* readList() const { return pdList; }

    // A command's own checks once the handlers ran, before the list is looked at: false ends the parse.
    virtual bool checkParsed() { return true; }
    // Replaces the drive list (freeing the one read before) with one read by the command's own handler.
    void replaceDriveList(ArrayList<EnclSlotId*>* list);

private:
    enum ListRule { LIST_NEEDED, LIST_OPTIONAL, LIST_OPTIONAL_VALID };

    template <class PO, class... Rest>
    ArrayList<ParsedObject*>* parseWithList(List<Token*>* tokens, ListRule rule, const Rest&... rest) {
        if (!parserEnabled(syntaxTemplate, tokens) || parseTokens(tokens) != 0 || !checkParsed()) {
            return nullptr;
        }
        const bool listMissing = rule == LIST_NEEDED || (rule == LIST_OPTIONAL_VALID && listGiven);
        if (listMissing && pdList == nullptr) {
            return nullptr;
        }
        ArrayList<ParsedObject*>* objects = buildPerAdapter<PO>(pdList, rest...);
        // The objects share the list from the first one on.
        handedOver = objects != nullptr && objects->size() > 0;
        return objects;
    }

    ArrayList<EnclSlotId*>* pdList;
    bool handedOver;
    bool listGiven; // a list token was read, whether or not it named drives
};
