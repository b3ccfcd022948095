// The security key id read against the simulator: what reaches the firmware and what a failed read
// leaves.
#include <string>

#include "fwdata/controller/AdapterDataZed.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"

using testsupport::SimMachine;

// The read addresses the controller itself: mailbox bytes 0 and 1 are 0xFF. A failed read returns its
// status and leaves the text as it was.
TEST(AdapterKeyId, AddressesTheControllerAndKeepsTheTextOnFailure) {
    struct Case {
        const char* mbox;
        int status;
        const char* id;
    } cases[] = {
        {"{\"0\": 255, \"1\": 255}", 7, "before"}, // the fault matches only the controller's own address
        {"{\"0\": 0}", 0, "ctrl-key"},             // never matches: the controller's key id is read
    };
    for (const Case& c : cases) {
        SimMachine sim("\"info\": {\"adapterOps\": \"0x14700500\"}, \"security\": {\"keyId\": \"ctrl-key\"}",
                       "{\"opcode\": " + std::to_string(kOpKeyIdRead) + ", \"mbox\": " + c.mbox +
                           ", \"repeat\": -1, \"status\": 7}");
        AdapterDataZed data(sim.controller());
        std::string id = "before";
        EXPECT_EQ(data.getKeyID(&id), c.status) << c.mbox;
        EXPECT_EQ(id, c.id) << c.mbox;
    }
    SimMachine sim;
    AdapterDataZed data(sim.controller());
    EXPECT_EQ(data.getKeyID(nullptr), -1);
}
