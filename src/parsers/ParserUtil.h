// Option readers the legacy parsers share: enclosure:slot items, drive lists and the "-f" file name.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"

class EnclSlotId;
class Token;

class ParserUtil {
public:
    // 0 when the item was read into both outputs, 1 when it is not a valid enclosure:slot item.
    static int parseEnclSlot(char* item, u16* enclosureId, u8* slot);
    // One new EnclSlotId per comma-separated item (the caller owns list and entries), or null.
    static ArrayList<EnclSlotId*>* parsePdList(const char* text);
    // The drive-list token at the position (the text between the brackets) replaces *list: 0, with *list
    // null when an item is malformed; -1 for a token without text.
    static int takeDriveList(List<Token*>* tokens, unsigned char position, ArrayList<EnclSlotId*>** list);
    // The "-f" handler: takes the next token's text as the file name.
    static int handleFile(List<Token*>* tokens, unsigned char position);
    static std::string getFileName() { return fileName; }
    // A run starts without one; a process that runs several lines clears it between them.
    static void clearFileName() { fileName.clear(); }
    // Consumes "-f" at the position and the text word after it (marked processed whatever it is) into
    // *out: 0, or -1 at the end of the line or for anything but a text word with text.
    static int takeFileWord(List<Token*>* tokens, unsigned char position, std::string* out);

    // The value option: consumes the keyword at the position and the text word after it (marked
    // processed whatever it is) into *out, replacing its text: 0, or -1 for another keyword, the end
    // of the line or anything but a text word; a text word without a value prints MSG_CAST_FAILED.
    static int takeValueWord(List<Token*>* tokens, unsigned char position, u16 keyword, std::string* out);
    // The number after the line's first -a, 0 without one.
    static int firstAdapterNumber(List<Token*>* tokens);

private:
    ParserUtil() = delete;
    static std::string fileName;
};
