// /cx set securitykey=K [oldsecuritykey=O] [passphrase=P] [keyid=I], /cx set securitykey keyid=I,
// /cx compare securitykey=K and /cx delete securitykey: the controller's security key, one method row.
#pragma once

#include "CpMgmt/ObCliRootCp.h"

class SecurityKeyCp : public ObCliRootCp {
public:
    explicit SecurityKeyCp(unsigned short variant);
    ~SecurityKeyCp() override {}

    int process(CpController* unit, ParsedObject* parsed) override;
};
