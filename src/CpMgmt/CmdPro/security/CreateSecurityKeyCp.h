// -CreateSecurityKey, -ChangeSecurityKey and -VerifySecurityKey: the controller's security key, typed or
// from a key management server.
#pragma once

#include <string>

#include "CpMgmt/CommandProcessor.h"

class Adapter;
class LockKeyParsedObject;

class CreateSecurityKeyCp : public CommandProcessor {
public:
    CreateSecurityKeyCp() : adapter(nullptr) {}
    ~CreateSecurityKeyCp() override {}

    // The firmware status of the create, change or verify; -1 for a refused command.
    int process(CpController* unit, ParsedObject* parsed) override;

    static ArrayList<unsigned short>* getTokens();
    static CommandProcessor* create(unsigned short variant);

private:
    // Takes the key id and passphrase, after the key text rules: 0, or -1 after the reason.
    int checkAndStoreTexts(LockKeyParsedObject* po, u32 oemMode);
    int changeKey(LockKeyParsedObject* po);
    int useKeyServer(LockKeyParsedObject* po, int number);
    // Shows the firmware the key in force, which confirms a change.
    int confirmChange(const std::string& oldKey);

    // The key to send: the security key, or in OEM mode 2 the passphrase.
    std::string keyText;
    Adapter* adapter;
    std::string passphrase;
    std::string keyId;
};
