// The simulated firmware derives every block from one state: a drive, array or virtual drive reads the
// same in the drive list, the drive information, the configuration data, the virtual-drive list, the LD
// information and the enclosure list.
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "fwdata/ConfigView.h"
#include "fwdata/FwRead.h"
#include "fwdata/ZedData.h"
#include "raid/VirtualDisk.h"
#include "support/SimHarness.h"
#include "wire/FwOpcodes.h"
#include "wire/blocks/ConfigData.h"
#include "wire/blocks/DeviceLists.h"
#include "wire/blocks/LdInfo.h"
#include "wire/blocks/PdInfo.h"

using testsupport::SimMachine;

namespace {

// Members the fixture leaves out on purpose (slots, enclosure indexes) must default alike everywhere.
const std::string kMachine =
    "\"enclosures\": [7, {\"deviceId\": 252, \"slots\": 8}, {\"deviceId\": 253, \"index\": 5}],"
    " \"drives\": [{\"deviceId\": 8, \"enclDeviceId\": 252, \"coercedSize\": 3000},"
    " {\"deviceId\": 9, \"enclDeviceId\": 252, \"coercedSize\": 2000, \"seq\": 4},"
    " {\"deviceId\": 10, \"enclDeviceId\": 252, \"coercedSize\": 2000, \"state\": \"Rebuild\"},"
    " {\"deviceId\": 11, \"enclDeviceId\": 253, \"slot\": 3, \"coercedSize\": 2000},"
    " {\"deviceId\": 12, \"enclDeviceId\": 253, \"slot\": 4, \"coercedSize\": 2000, \"seq\": 9},"
    " {\"deviceId\": 13, \"slot\": 0, \"coercedSize\": 2000, \"state\": \"JBOD\"},"
    " {\"deviceId\": 14, \"enclDeviceId\": 253, \"slot\": 6, \"coercedSize\": 2000}],"
    " \"arrays\": [{\"ref\": 2, \"drives\": [8, 9, 10]}, {\"ref\": 5, \"drives\": [11, null]}],"
    " \"vds\": [{\"targetId\": 3, \"seq\": 7, \"raidLevel\": 5, \"name\": \"P\","
    " \"progress\": {\"active\": 5, \"cc\": 100, \"init\": 7}, \"spans\": [{\"array\": 2, \"blocks\": "
    "1000}]},"
    " {\"targetId\": 1, \"raidLevel\": 1, \"state\": 2, \"spans\": [{\"array\": 5}]}],"
    " \"spares\": [{\"deviceId\": 12, \"arrays\": [2]}, {\"deviceId\": 14}]";

// Reads one drive's information block by device id. It passes on the status of dcmdRead, and the
// callers take 0 as success.
int readInfo(Controller* c, u16 deviceId, PdInfoBlock* out) {
    return dcmdRead(c, kOpPdInfoRead, deviceId, out, sizeof *out);
}

} // namespace

// Fetches each list once at the start, then compares them in three passes. The first pass also
// fills infos, which the array and spare checks use as their reference, so it has to run before
// them.
TEST(SimConsistency, EveryBlockAgreesWithTheOthers) {
    SimMachine sim(kMachine);
    Controller* c = sim.controller();
    ASSERT_NE(c, nullptr);
    ZedData* data = ZedData::getInstance(c);
    u8* pdList = nullptr;
    u8* query = nullptr;
    u8* config = nullptr;
    VdListBlock* vdList = nullptr;
    ASSERT_EQ(data->readPdList(&pdList), 0);
    ASSERT_EQ(data->readPdQueryList(&query), 0);
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    ASSERT_EQ(data->readVdList(&vdList), 0);
    u8* encl = nullptr;
    ASSERT_EQ(data->readEnclList(&encl), 0);
    const EnclListBlock* enclosures = reinterpret_cast<const EnclListBlock*>(encl);

    // Drive list against the drive information and the enclosure list.
    std::map<u16, PdInfoBlock> infos;
    // Counts the entries with SCSI device type 0 and doubles as the index of the next entry
    // expected in the query list.
    u32 disks = 0;
    for (u32 i = 0; i < pdListCount(pdList); ++i) {
        const PdListEntry* e = pdListEntry(pdList, i);
        PdInfoBlock info;
        ASSERT_EQ(readInfo(c, e->deviceId, &info), 0) << e->deviceId;
        SCOPED_TRACE("device " + std::to_string(e->deviceId));
        EXPECT_EQ(info.deviceId, e->deviceId);
        EXPECT_EQ(info.enclDeviceId, e->enclDeviceId);
        EXPECT_EQ(info.enclIndex, e->enclIndex);
        EXPECT_EQ(info.slotNumber, e->slotNumber);
        EXPECT_EQ(info.scsiDeviceType, e->scsiDeviceType);
        bool inEnclosure = false;
        // The enclosure index must match here too. The fixture gives enclosure 253 an index of 5
        // and gives 252 none, so both a set and a defaulted index are compared.
        for (u32 k = 0; k < enclosures->count; ++k) {
            if (enclosures->entries[k].enclDeviceId == e->enclDeviceId) {
                inEnclosure = true;
                EXPECT_EQ(enclosures->entries[k].enclIndex, e->enclIndex);
            }
        }
        // 0xFFFF stands for no enclosure: such a drive must match no entry of the enclosure list,
        // and any other drive must match one. Device 13 is the fixture's drive without an
        // enclosure.
        EXPECT_EQ(inEnclosure, e->enclDeviceId != 0xFFFF);
        if (e->scsiDeviceType == 0) {
            // The index moves on only for disks, so the query list must hold the same disks as the
            // full list, in the same order and equal byte for byte.
            const PdListEntry* q = pdListEntry(query, disks++);
            EXPECT_EQ(std::memcmp(q, e, sizeof *e), 0);
        }
        infos[e->deviceId] = info;
    }
    // With the loop done, equal counts rule out extra entries at the end of the query list. The
    // seven disks are the fixture's devices 8 to 14.
    EXPECT_EQ(pdListCount(query), disks);
    EXPECT_EQ(disks, 7u);
    // The fixture's enclosure array has three elements, but the bare 7 is not an enclosure object,
    // so two entries are expected.
    EXPECT_EQ(enclosures->count, 2u);

    // Configuration data against the drive information.
    ConfigView view(config);
    for (u32 a = 0; a < view.arrayCount(); ++a) {
        const ArrayRecord* rec = view.array(a);
        for (u32 k = 0; k < rec->numDrives; ++k) {
            const ArrayDriveEntry& d = rec->drives[k];
            // A position without a drive, such as the null in array 5, carries device id 0xFFFF.
            // It must have sequence number 0 and has no drive information to compare with, so the
            // loop moves on.
            if (d.deviceId == 0xFFFF) {
                EXPECT_EQ(d.seqNum, 0);
                continue;
            }
            // Checked before the lookup below, because operator[] on a map would insert an empty
            // block for an unknown id and hide that the drive was never listed.
            ASSERT_EQ(infos.count(d.deviceId), 1u);
            const PdInfoBlock& info = infos[d.deviceId];
            // Covers given and defaulted members: device 9 has sequence number 4 and device 10 the
            // state Rebuild, while the others leave one or both out.
            EXPECT_EQ(d.seqNum, info.seqNum) << d.deviceId;
            EXPECT_EQ(d.state, info.firmwareState) << d.deviceId;
            // Being a member of an array must also show in the drive's own information, as the
            // configured bit.
            EXPECT_NE(info.ddfType & PD_DDF_CONFIGURED, 0) << d.deviceId;
        }
    }
    for (u32 s = 0; s < view.spareCount(); ++s) {
        const SpareRecord* rec = view.spare(s);
        const PdInfoBlock& info = infos[rec->deviceId];
        EXPECT_EQ(rec->seqNum, info.seqNum);
        EXPECT_EQ(info.firmwareState, PD_STATE_HOT_SPARE);
        // A spare is either dedicated or global, so exactly one of the two drive bits may be set,
        // and it must follow the spare record. The fixture ties device 12 to array 2 and names no
        // array for device 14.
        bool dedicated = (rec->spareType & SPARE_DEDICATED) != 0;
        EXPECT_EQ((info.ddfType & PD_DDF_DEDICATED_SPARE) != 0, dedicated);
        EXPECT_EQ((info.ddfType & PD_DDF_GLOBAL_SPARE) != 0, !dedicated);
    }

    // LD records against the virtual-drive list and the LD information.
    ASSERT_EQ(vdList->count, view.ldCount());
    // The same index is used for both blocks, so they must list the virtual drives in the same
    // order. The count check above keeps entries[i] within the list.
    for (u32 i = 0; i < view.ldCount(); ++i) {
        const LdRecord* ld = view.ld(i);
        const VdListEntry& e = vdList->entries[i];
        EXPECT_EQ(e.targetId, ld->properties.ldRef.targetId);
        EXPECT_EQ(e.seqNum, ld->properties.ldRef.seqNum);
        EXPECT_EQ(e.state, ld->parameters.state);
        LdInfoBlock info;
        ASSERT_EQ(dcmdRead(c, kOpLdInfoRead, e.targetId, &info, sizeof info), 0);
        // Compares whole structures, so fields that have no check of their own are covered as
        // well.
        EXPECT_EQ(std::memcmp(&info.properties, &ld->properties, sizeof info.properties), 0);
        EXPECT_EQ(std::memcmp(&info.parameters, &ld->parameters, sizeof info.parameters), 0);
        LdProgressBlock progress;
        // The progress read by itself must equal the copy inside the LD information. Target 3 has
        // progress set in the fixture and target 1 has none, so the default is compared too.
        ASSERT_EQ(dcmdRead(c, kOpLdProgressRead, e.targetId, &progress, sizeof progress), 0);
        EXPECT_EQ(std::memcmp(&progress, &info.progress, sizeof progress), 0);
        // Only the first spanDepth spans are looked at. Each names its array by reference, not by
        // position: the refs here are 2 and 5 although the configuration holds just two arrays.
        for (u32 s = 0; s < ld->parameters.spanDepth; ++s) {
            EXPECT_NE(view.findArray(ld->spans[s].arrayRef), nullptr);
        }
    }
    // The enclosure list is freed by the test itself. The other blocks are not freed here, and
    // nothing uses them after the release below.
    delete[] encl;
    ZedData::release(c);
}

// Checks both sides of one conversion: the level the firmware stores for a three-drive mirror, and
// the level and size the tool makes of it.
TEST(SimConsistency, MirrorOverMoreThanTwoDrivesIsStoredAsLevel17) {
    SimMachine sim("\"drives\": [" + testsupport::drives(8, 3) +
                  "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9, 10]}],"
                  " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]");
    ZedData* data = ZedData::getInstance(sim.controller());
    u8* config = nullptr;
    ASSERT_EQ(data->readConfig(&config, 0), 0);
    ConfigView view(config);
    // The fixture asks for level 1, and the array's three drives make the stored level 17.
    EXPECT_EQ(view.ld(0)->parameters.primaryRaidLevel, 17);
    EXPECT_EQ(view.ld(0)->parameters.numDrives, 3);
    ZedData::release(sim.controller());
    // The tool reports the mirror as RAID 1 and halves the blocks of all its drives.
    SimMachine again("\"drives\": [" + testsupport::drives(8, 3) +
                    "], \"arrays\": [{\"ref\": 0, \"drives\": [8, 9, 10]}],"
                    " \"vds\": [{\"raidLevel\": 1, \"spans\": [{\"array\": 0, \"blocks\": 100}]}]");
    // The list is taken only after a refresh, which has to succeed first.
    ASSERT_EQ(again.rm()->refresh(), 0);
    List<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(again.rm()->getVdList(&vds), 0);
    u8 level = 0;
    ASSERT_EQ(vds->get(0)->getRaidLevel(&level), 0);
    EXPECT_EQ(level, 1);
    u64 size = 0;
    ASSERT_EQ(vds->get(0)->getSize(&size), 0);
    // The span has 100 blocks on each of three drives, so 300 in all, and half of that is 150. A
    // result of 100 would mean that only one drive's blocks were counted.
    EXPECT_EQ(size, 150u);
}
