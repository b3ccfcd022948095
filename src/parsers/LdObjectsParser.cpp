// The base of the parsers that name logical drives: "-L" with numbers and "-LALL".
#include "parsers/LdObjectsParser.h"

#include "cmdline/Token.h"
#include "cmdline/TokenCodes.h"

LdObjectsParser::LdObjectsParser(u16 commandId) : LegacyParser(commandId), ldList(4) {
    registerMember(TOKEN_LOGICAL_DRIVE, this, &LdObjectsParser::handleLogicalDrive);
    registerMember(TOKEN_ALL_LOGICAL_DRIVE, this, &LdObjectsParser::handleAllLogicalDrives);
}

int LdObjectsParser::handleLogicalDrive(List<Token*>* tokens, unsigned char position) {
    return consumeNumbers(tokens, position, TOKEN_LOGICAL_DRIVE, [this](i32 number) {
        // A number that does not fit a byte would name another logical drive.
        if (number < 0 || number > 0xFF) {
            return -1;
        }
        ldList.add(static_cast<u8>(number));
        return 0;
    });
}

int LdObjectsParser::handleAllLogicalDrives(List<Token*>* tokens, unsigned char position) {
    if (consumeToken(tokens, position, TOKEN_ALL_LOGICAL_DRIVE) != 0) {
        return -1;
    }
    ldList.addAll(ALL_LOGICAL_DRIVES);
    return 0;
}
