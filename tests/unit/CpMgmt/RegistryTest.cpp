// The processor registries of both syntaxes.
#include <gtest/gtest.h>

#include <vector>

#include "CpMgmt/CmdPro/battery/ShowBbuCp.h"
#include "CpMgmt/CmdPro/config/CfgAllFreeDrvCp.h"
#include "CpMgmt/CmdPro/config/CfgEachDskRaid0Cp.h"
#include "CpMgmt/CmdPro/config/CfgLdAddCp.h"
#include "CpMgmt/CmdPro/controller/ShowCtrlCp.h"
#include "CpMgmt/CmdPro/drives/PdInfoCp.h"
#include "CpMgmt/CmdPro/vds/GetNumCp.h"
#include "CpMgmt/CmdPro/vds/LdInfoCp.h"
#include "CpMgmt/CpFactory.h"
#include "CpMgmt/CpSubFactory.h"
#include "CpMgmt/ObCliRootCp.h"
#include "CpMgmt/ObjectSyntaxRegistry.h"
#include "cmdline/ObclSubCommands.h"
#include "cmdline/TokenCodes.h"
#include "core/json/Output.h"
#include "parsers/controller/AdpCountParser.h"
#include "support/TestSupport.h"

namespace {

// Test processors under token ids no class of the system uses.
const u16 kCrowdedId = 250;
// Registrations stay in the factory that getInstance returns and nothing here takes them back, so
// each test that registers a processor of its own uses a separate id. Sharing one would change the
// creator counts and the order that the other test checks.
const u16 kFallbackId = 249;
const u16 kSubId = 47;

// Tells which creators ran: make adds 1 and second adds 100, so a total of 2 means two calls of
// make and none of second. It is shared by the tests, which set it to 0 just before the lookups
// they measure.
int created = 0;

// Does no work when processed; the tests look only at whether one was made and by which of the
// three static creators.
class NullProcessor : public CommandProcessor {
public:
    int process(CpController*, ParsedObject*) override { return 0; }
    // Stands for a creator that declines, so the factory has to go on to the next one.
    static CommandProcessor* none(unsigned short) { return nullptr; }
    static CommandProcessor* make(unsigned short) {
        ++created;
        return new NullProcessor();
    }
    static CommandProcessor* second(unsigned short variant) {
        // Counted before the variant is looked at, so even a call that ends in null leaves its
        // mark of 100.
        created += 100;
        return variant == 0 ? new NullProcessor() : nullptr;
    }
};

// The typed null pointer is never followed; it only tells makeFunctor which functor type to wrap
// the plain function in.
CpCreator creatorOf(CommandProcessor* (*f)(unsigned short)) {
    return makeFunctor((CpCreator*)nullptr, f);
}

// The registry's message goes through the console printer, which may copy it to a file.
class RegistryTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

} // namespace

TEST_F(RegistryTest, CreatorsAreTriedInOrderUntilOneAnswers) {
    CpFactory* factory = CpFactory::getInstance();
    // The order is the point: the first creator declines, the second answers and the third must
    // not be reached. Had the third run as well, created would have grown by 100 for each lookup.
    factory->registerCreator(kFallbackId, creatorOf(&NullProcessor::none));
    factory->registerCreator(kFallbackId, creatorOf(&NullProcessor::make));
    factory->registerCreator(kFallbackId, creatorOf(&NullProcessor::second));
    // The lookup goes by the token id of the parsed object, and this type can be built from an id
    // alone, so it carries whatever id a test needs.
    AdpCountParsedObject parsed(kFallbackId);
    created = 0;
    CommandProcessor* a = factory->createCp(nullptr, &parsed);
    CommandProcessor* b = factory->createCp(nullptr, &parsed);
    EXPECT_NE(a, nullptr);
    // Both processors must still be alive here. If the first were deleted before the second was
    // made, the allocator could hand out the same address again and the comparison would mean
    // nothing.
    EXPECT_NE(a, b);
    EXPECT_EQ(created, 2);
    delete a;
    delete b;
}

TEST_F(RegistryTest, TwentyFirstCreatorIsRefusedWithAMessage) {
    CpFactory* factory = CpFactory::getInstance();
    for (int i = 0; i < 20; ++i) {
        // Fills the id up to its limit of 20. The first entry declines, so the lookup below has to
        // pass it and take its processor from the second.
        factory->registerCreator(kCrowdedId, creatorOf(i == 0 ? &NullProcessor::none : &NullProcessor::make));
    }
    testing::internal::CaptureStdout();
    factory->registerCreator(kCrowdedId, creatorOf(&NullProcessor::second));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Count 20 exceeded for token id 250\n");
    // The refused creator must leave the stored ones as they were, neither replacing one nor
    // raising the count to 21.
    EXPECT_EQ(factory->getCreatorCount(kCrowdedId), 20);
    AdpCountParsedObject parsed(kCrowdedId);
    created = 0;
    CommandProcessor* p = factory->createCp(nullptr, &parsed);
    EXPECT_NE(p, nullptr);
    // One call of make: the search stopped at the second of the twenty entries. A refused creator
    // that had been kept and run would have added 100.
    EXPECT_EQ(created, 1);
    delete p;
}

TEST_F(RegistryTest, NoProcessorForTheControllerCountOrUnknownIds) {
    CpFactory* factory = CpFactory::getInstance();
    // The casts give the braced list a single element type, which the loop needs to deduce the
    // type of the list.
    for (u16 id : {u16(TOKEN_ADPCOUNT), u16(255), u16(600)}) {
        AdpCountParsedObject parsed(id);
        EXPECT_EQ(factory->createCp(nullptr, &parsed), nullptr) << id;
    }
}

TEST_F(RegistryTest, ObjectSyntaxVerbsMapToTheDispatcherOnce) {
    // Called twice on purpose: the second call must add nothing, which the count of 1 per verb
    // checks below.
    registerObjectSyntaxProcessors();
    registerObjectSyntaxProcessors();
    CpFactory* factory = CpFactory::getInstance();
    // The order matters as well as the values, since the list from getTokens is compared with this
    // array position by position.
    const u16 verbs[] = {131, 132, 142, 133, 146, 140, 141, 145, 144, 246, 136, 147, 151, 135, 148, 137, 139};
    for (u16 verb : verbs) {
        EXPECT_EQ(factory->getCreatorCount(verb), 1) << verb;
        AdpCountParsedObject parsed(verb);
        CommandProcessor* p = factory->createCp(nullptr, &parsed);
        // A dynamic_cast of null gives null, so this one check covers both a missing processor and
        // one of the wrong class.
        EXPECT_NE(dynamic_cast<ObCliRootCp*>(p), nullptr) << verb;
        delete p;
    }
    ArrayList<unsigned short>* ids = ObCliRootCp::getTokens();
    // Fatal on a mismatch, because the loop below uses the list's size to index the 17 entries of
    // verbs.
    ASSERT_EQ(ids->size(), 17u);
    for (u32 i = 0; i < ids->size(); ++i) {
        EXPECT_EQ(ids->get(i), verbs[i]);
    }
    // getTokens hands out a list that the caller has to delete.
    delete ids;
    // Id 1 is not among the 17 verbs, so the creator itself declines it, whatever the registry
    // holds.
    EXPECT_EQ(ObCliRootCp::create(1), nullptr);
}

TEST_F(RegistryTest, SubFactoryKeepsTheLastCreatorPerId) {
    CpSubFactory* factory = CpSubFactory::getInstance();
    // Checks the precondition: if the id already had a sub-processor, the checks after the
    // registrations would prove nothing.
    EXPECT_TRUE(factory->isEmpty(kSubId));
    factory->registerCreator(kSubId, creatorOf(&NullProcessor::second));
    // Replaces the creator registered just before, unlike CpFactory, which keeps both and tries
    // them in order. The total of 1 below shows that only make ran; second would have left 100.
    factory->registerCreator(kSubId, creatorOf(&NullProcessor::make));
    EXPECT_FALSE(factory->isEmpty(kSubId));
    created = 0;
    CommandProcessor* p = factory->createCp(kSubId);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(created, 1);
    delete p;

    // The registration for 255 is not kept: the id still counts as empty and yields no processor.
    // The larger id 300 may be asked about too and is reported as empty.
    factory->registerCreator(255, creatorOf(&NullProcessor::make));
    EXPECT_TRUE(factory->isEmpty(255));
    EXPECT_TRUE(factory->isEmpty(300));
    EXPECT_EQ(factory->createCp(255), nullptr);
    // Ids with a token name but no sub-processor.
    for (u16 id : {11, 13, 26}) {
        EXPECT_TRUE(factory->isEmpty(id)) << id;
    }
}

namespace {

// Turns a class check into a plain function pointer, so that a table row can name the class it
// expects. A null processor gives false.
template <class T> bool isA(CommandProcessor* p) {
    return dynamic_cast<T*>(p) != nullptr;
}

} // namespace

// Each class that exists serves exactly the ids of its registration row, in its own order.
TEST_F(RegistryTest, ExistingClassesServeTheIdsOfTheirRows) {
    initWriters();
    registerObjectSyntaxProcessors();
    struct Row {
        const char* name;
        // Points to the static getTokens of the class; the list it returns is deleted by the loop
        // below.
        ArrayList<unsigned short>* (*tokens)();
        std::vector<u16> ids;
        bool (*is)(CommandProcessor*);
    };
    const Row legacy[] = {
        {"LdInfoCp", &LdInfoCp::getTokens, {TOKEN_LDINFO}, &isA<LdInfoCp>},
        {"PdInfoCp", &PdInfoCp::getTokens, {TOKEN_PDINFO}, &isA<PdInfoCp>},
        {"GetNumCp", &GetNumCp::getTokens, {TOKEN_LDNUMBER, TOKEN_PDNUMBER}, &isA<GetNumCp>},
        {"CfgLdAddCp", &CfgLdAddCp::getTokens, {TOKEN_ADPCFGADD, TOKEN_ADPCFGSPANADD}, &isA<CfgLdAddCp>},
        {"CfgAllFreeDrvCp", &CfgAllFreeDrvCp::getTokens, {TOKEN_ADPCFGALLFREEDRV}, &isA<CfgAllFreeDrvCp>},
        {"CfgEachDskRaid0Cp",
         &CfgEachDskRaid0Cp::getTokens,
         {TOKEN_ADPCFGEACHDSKRAID0},
         &isA<CfgEachDskRaid0Cp>},
    };
    for (const Row& row : legacy) {
        ArrayList<unsigned short>* ids = row.tokens();
        ASSERT_NE(ids, nullptr) << row.name;
        std::vector<u16> got;
        for (u32 i = 0; i < ids->size(); ++i) {
            got.push_back(ids->get(i));
        }
        delete ids;
        // Compares order as well as content, so GetNumCp has to list TOKEN_LDNUMBER before
        // TOKEN_PDNUMBER.
        EXPECT_EQ(got, row.ids) << row.name;
        for (u16 id : row.ids) {
            AdpCountParsedObject parsed(id);
            CommandProcessor* p = CpFactory::getInstance()->createCp(nullptr, &parsed);
            EXPECT_TRUE(row.is(p)) << row.name << " " << id;
            // A count of 1 means that no second class claims the id; otherwise the order of
            // registration would decide which one answers.
            EXPECT_EQ(CpFactory::getInstance()->getCreatorCount(id), 1) << row.name << " " << id;
            delete p;
        }
    }
    // Sub-processors: the id of their registration row, each with an envelope.
    struct SubRow {
        const char* name;
        u16 id;
        bool (*is)(CommandProcessor*);
    };
    const SubRow sub[] = {
        {"ShowCtrlCp", TOKEN_CPID_CTRL_INFO, &isA<ShowCtrlCp>},
        {"ShowBbuCp", TOKEN_CPID_CTRL_BBUINFO, &isA<ShowBbuCp>},
    };
    for (const SubRow& row : sub) {
        // The sub factory is asked with the bare id, so no parsed object is needed as it is with
        // CpFactory.
        CommandProcessor* p = CpSubFactory::getInstance()->createCp(row.id);
        EXPECT_TRUE(row.is(p)) << row.name;
        EXPECT_FALSE(CpSubFactory::getInstance()->hasOwnOutput(row.id)) << row.name;
        delete p;
    }
}
