// The parsed security key commands -CreateSecurityKey, -VerifySecurityKey and -ChangeSecurityKey.
#pragma once

#include <string>

#include "cmdline/ParsedObject.h"

class LockKeyParsedObject : public ParsedObject {
public:
    LockKeyParsedObject(u16 commandId, const std::string& securityKey, const std::string& passphrase,
                        const std::string& keyId, u8 useEkms, const std::string& oldKey, u8 oldIsPassphrase,
                        u8 adapter)
        : ParsedObject(commandId, adapter), useEkms(useEkms), oldIsPassphrase(oldIsPassphrase),
          securityKey(securityKey), passphrase(passphrase), oldKey(oldKey), keyId(keyId) {}
    ~LockKeyParsedObject() override {}

    ParsedObject* clone() override {
        return new LockKeyParsedObject(getCommandId(), securityKey, passphrase, keyId, useEkms, oldKey,
                                       oldIsPassphrase, getAdapter());
    }
    std::string getSecurityKey() const { return securityKey; }
    std::string getPassphrase() const { return passphrase; }
    std::string getKeyId() const { return keyId; }
    // The current key or passphrase of a change; a single blank for create and verify.
    std::string getOldSecurityKey() const { return oldKey; }

    u8 useEkms;         // 1: the key management server's key
    u8 oldIsPassphrase; // 1: the old text of a change was given as a passphrase

private:
    // As typed; never printed.
    std::string securityKey;
    std::string passphrase;
    std::string oldKey;
    std::string keyId;
};
