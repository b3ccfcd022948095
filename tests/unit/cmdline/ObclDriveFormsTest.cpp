// Enclosures, physical drives, battery, controller firmware and caches.
#include "ObclTestSupport.h"

using namespace obtest;

namespace {

class DriveFormTest : public FormTest {};

TEST_P(DriveFormTest, Records) {
    checkForm(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    EnclosuresAndDrives, DriveFormTest,
    testing::Values(
        FormCase{"/ c0/e252 show", 131, 23, "474=0|536=252", 2, 0},
        FormCase{"/ c0/e252 show all", 131, 23, "474=0|536=252|276=", 2, 0},
        FormCase{"/ c0/eall show status", 131, 23, "474=0|536=581|476=", 2, 0},
        FormCase{"/ c0/e1 download src=fw.bin", 148, 40, "474=0|536=1|660=fw.bin", 2, 0},
        FormCase{"/ c0/e1 download src=fw.bin forceactivate mode=5", 148, 40,
                 "474=0|536=1|660=fw.bin|431=|387=5", 2, 0},
        FormCase{"/ c0/e1/s2 download src=fw.bin satabridge", 148, 40, "474=0|536=1|537=2|660=fw.bin|317=", 2,
                 0},
        FormCase{"/ c0/e252/s3 show", 131, 15, "474=0|536=252|537=3", 2, 0},
        FormCase{"/ c0/e252/s3 show all", 131, 15, "474=0|536=252|537=3|276=", 2, 0},
        FormCase{"/ c0/e252/s3 show rebuild", 131, 18, "474=0|536=252|537=3|541=", 2, 0},
        FormCase{"/ c0/e252/s3 show initialization", 131, 18, "474=0|536=252|537=3|587=", 2, 0},
        FormCase{"/ c0/e252/s3 show copyback", 131, 18, "474=0|536=252|537=3|504=", 2, 0},
        FormCase{"/ c0/e252/s3 show erase", 131, 18, "474=0|536=252|537=3|647=", 2, 0},
        FormCase{"/ c0/e252/s3 show securitykey keyid", 131, 15, "474=0|536=252|537=3|372=", 2, 0},
        FormCase{"/ c0/e1/s2 add hotsparedrive", 132, 16, "474=0|536=1|537=2", 2, 0},
        FormCase{"/ c0/e1/s2 add hotsparedrive dgs=0,2-3 enclaffinity", 132, 16,
                 "474=0|536=1|537=2|540=0|540=2|540=3|539=|213=", 2, 0},
        FormCase{"/ c0/e1/s2 add hotsparedrive enclaffinity nonrevertible", 132, 16,
                 "474=0|536=1|537=2|213=|214=", 2, 0},
        FormCase{"/ c0/e1/s2 delete hotsparedrive", 146, 17, "474=0|536=1|537=2", 2, 0},
        FormCase{"/ c0/e1/s2 start rebuild", 140, 19, "474=0|536=1|537=2|541=", 2, 0},
        FormCase{"/ c0/e1/s2 start initialization", 140, 19, "474=0|536=1|537=2|587=", 2, 0},
        FormCase{"/ c0/e1/s2 start locate", 140, 19, "474=0|536=1|537=2|588=", 2, 0},
        FormCase{"/ c0/s3 start copyback target=:4", 140, 19, "474=0|537=3|536=65535|504=|386=65535|424=4", 2,
                 0},
        FormCase{"/ c0/e1/s2 start copyback target=5:4", 140, 19, "474=0|536=1|537=2|504=|386=5|424=4", 2, 0},
        FormCase{"/ c0/e1/s2 start erase simple", 140, 19, "474=0|536=1|537=2|417=|647=", 2, 0},
        FormCase{"/ c0/e1/s2 start erase normal", 140, 19, "474=0|536=1|537=2|415=|647=", 2, 0},
        FormCase{"/ c0/e1/s2 start erase", 140, 19, "474=0|536=1|537=2|417=|647=", 2, 0},
        FormCase{"/ c0/e1/s2 start erase simple erasepatterna=3", 140, 19,
                 "474=0|536=1|537=2|417=|609=3|647=", 2, 0},
        FormCase{"/ c0/e1/s2 start erase normal erasepatterna=1 erasepatternb=2", 140, 19,
                 "474=0|536=1|537=2|415=|609=1|610=2|647=", 2, 0},
        FormCase{"/ c0/e1/s2 start erase thorough erasepatternb=7", 140, 19,
                 "474=0|536=1|537=2|416=|610=7|647=", 2, 0},
        FormCase{"/ c0/e1/s2 stop rebuild", 141, 20, "474=0|536=1|537=2|541=", 2, 0},
        FormCase{"/ c0/e1/s2 abort rebuild", 141, 20, "474=0|536=1|537=2|541=", 2, 0},
        FormCase{"/ c0/e1/s2 stop erase", 141, 20, "474=0|536=1|537=2|647=", 2, 0},
        FormCase{"/ c0/e1/s2 stop copyback", 141, 20, "474=0|536=1|537=2|504=", 2, 0},
        FormCase{"/ c0/e1/s2 pause rebuild", 145, 21, "474=0|536=1|537=2|541=", 2, 0},
        FormCase{"/ c0/e1/s2 resume copyback", 144, 22, "474=0|536=1|537=2|504=", 2, 0},
        FormCase{"/ c0/e1/s2 set offline", 142, 30, "474=0|536=1|537=2|385=", 2, 0},
        FormCase{"/ c0/e1/s2 set jbod", 142, 30, "474=0|536=1|537=2|505=", 2, 0},
        FormCase{"/ c0/e1/s2 set online", 142, 30, "474=0|536=1|537=2|584=", 2, 0},
        FormCase{"/ c0/e1/s2 set missing", 142, 30, "474=0|536=1|537=2|585=", 2, 0},
        FormCase{"/ c0/e1/s2 set good", 142, 30, "474=0|536=1|537=2|586=", 2, 0},
        FormCase{"/ c0/e1/s2 set good force", 142, 30, "474=0|536=1|537=2|586=|365=", 2, 0},
        FormCase{"/ c0/e1/s2 set bootdrive=on", 142, 30, "474=0|536=1|537=2|524=|558=", 2, 0},
        FormCase{"/ c0/e1/s2 insert dgs=1 array=2 row=3", 151, 31, "474=0|536=1|537=2|539=1|215=2|248=3", 2,
                 0},
        FormCase{"/ c0/e1/s2 spinup", 142, 19, "474=0|536=1|537=2|589=", 2, 0},
        FormCase{"/ c0/e1/s2 spindown", 142, 19, "474=0|536=1|537=2|590=", 2, 0},
        FormCase{"/ c0/e1/s2 secureerase", 140, 19, "474=0|536=1|537=2|120=", 2, 0},
        FormCase{"/ c0/e1/s2 secureerase force J", 140, 19, "474=0|536=1|537=2|365=|120=", 1, 0}));

INSTANTIATE_TEST_SUITE_P(
    BatteryFirmwareCaches, DriveFormTest,
    testing::Values(
        FormCase{"/ c0/bbu show", 131, 27, "474=0|522=", 2, 0},
        FormCase{"/ c0/bbu show all status", 131, 27, "474=0|276=|476=", 2, 0},
        FormCase{"/ c0/bbu show all all", 131, 27, "474=0|276=|276=", 2, 0},
        FormCase{"/ c0/bbu show properties", 131, 27, "474=0|523=", 2, 0},
        FormCase{"/ c0/bbu set learndelayinterval=5 bbumode=3", 142, 28, "474=0|518=5|519=3", 2, 0},
        FormCase{"/ c0/bbu set powermode=Sleep", 142, 28, "474=0|528=Sleep", 2, 0},
        FormCase{"/ c0/bbu set writeaccess=sealed autolearnmode=1", 142, 28, "474=0|529=sealed|520=1", 2, 0},
        FormCase{"/ c0/bbu start learn", 140, 28, "474=0|530=", 2, 0},
        FormCase{"/ c0 download file=fw.rom", 148, 46, "474=0|565=fw.rom|453=0", 2, 0},
        FormCase{"/ c0 download file=fw.rom fwtype=2 noverchk nosigchk", 148, 46,
                 "474=0|565=fw.rom|453=2|235=nosigchk|234=noverchk", 2, 0},
        FormCase{"/ c0 download file=fw.rom nosigchk noverchk", 148, 46,
                 "474=0|565=fw.rom|453=0|235=nosigchk|234=noverchk", 2, 0},
        FormCase{"/ c0 download file=fw.rom NOSIGCHK", 148, 46, "474=0|565=fw.rom|453=0|235=NOSIGCHK", 2, 0},
        FormCase{"/ c0 flasherase", 139, 44, "474=0", 2, 0},
        FormCase{"/ c0 show preservedcache", 131, 41, "474=0|656=", 2, 0},
        FormCase{"/ c0/v1,2 delete preservedcache force", 146, 41, "474=0|545=1|545=2|365=|656=", 2, 0},
        FormCase{"/ c0/vall delete preservedcache force", 146, 41, "474=0|365=|545=581|656=", 2, 0},
        FormCase{"/ c0/vall delete preservedcache", 146, 41, "474=0|545=581|656=", 2, 0},
        FormCase{"/ c0 flushcache", 137, 43, "474=0", 2, 0}, FormCase{"/ c0 flush", 137, 43, "474=0", 2, 0}));

TEST(ObclDriveForms, AddHotSpareSetsObjectKindSix) {
    CmdObject command;
    ASSERT_EQ(0, parseObject("/ c0/e1/s2 add hotsparedrive", command).status);
    EXPECT_EQ(6u, command.getObjectKind());
}

TEST(ObclDriveForms, Refused) {
    for (const char* line :
         {"/ c0/e1/s2 start erase simple erasepatterna=1 erasepatternb=2",
          "/ c0/e1/s2 add hotsparedrive nonrevertible enclaffinity", "/ c0/e1/s2 pause initialization",
          "/ c0/e1/s2 stop copyback target=1:2", "/ c0/e1/s2 insert dgs=1 row=3 array=2",
          "/ c0/e1 download src=x satabridge", "/ c0/bbu set", "/ c0/bbu start", "/ c0/v1 del preservedcache",
          "/ c0 download file=x noverchk noverchk", "/ c0/e1/s2 show all rebuild"}) {
        CmdObject command;
        ParseResult r = parseObject(line, command);
        EXPECT_EQ(1, r.status) << line;
        EXPECT_EQ(0u, r.printed.find("\nsyntax error")) << line << ": " << r.printed;
    }
}

} // namespace
