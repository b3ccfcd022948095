// Lifetimes of the lists parsed objects carry: the shared drive list goes exactly once, with the last
// object of the command; drive-id element lists and logical-drive lists are deep copies.
#include <gtest/gtest.h>

#include "parsers/LdParsedObject.h"
#include "parsers/PdIdListObject.h"
#include "parsers/drives/PdInfoParsedObject.h"
#include "parsers/SharedPdList.h"

namespace {

int deletedItems = 0;

class CountedSlot : public EnclSlotId {
public:
    CountedSlot(u16 encl, u8 slot) : EnclSlotId(encl, slot) {}
    ~CountedSlot() override { ++deletedItems; }
};

ArrayList<EnclSlotId*>* twoDrives() {
    ArrayList<EnclSlotId*>* list = new ArrayList<EnclSlotId*>(4);
    list->add(new CountedSlot(252, 0));
    list->add(new CountedSlot(0xCCCC, 1));
    return list;
}

TEST(SharedPdListTest, FreedOnceAtTheLastObjectInAnyOrder) {
    // Orders of deletion of the parser's object (0) and two per-controller clones (1, 2).
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
    for (const auto& order : orders) {
        deletedItems = 0;
        i32 before = pdListUserCount;
        ArrayList<EnclSlotId*>* list = twoDrives();
        ParsedObject* objects[3];
        objects[0] = new PdInfoParsedObject(33, list, 252);
        objects[1] = objects[0]->clone();
        objects[2] = objects[0]->clone();
        EXPECT_EQ(before + 3, pdListUserCount);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(0, deletedItems) << "freed before its last holder";
            PdInfoParsedObject* live = dynamic_cast<PdInfoParsedObject*>(objects[order[k]]);
            EXPECT_EQ(list, live->getPdList());
            EXPECT_EQ(0xCCCC, live->getPdList()->get(1)->getEnclId());
            delete objects[order[k]];
        }
        EXPECT_EQ(2, deletedItems);
        EXPECT_EQ(before, pdListUserCount);
    }
}

TEST(PdIdListTest, CopiesShareNoElement) {
    ArrayList<PdIdListObject*> source(4);
    source.add(new PdIdListObject(0xFFFF, 3, -1, -1));
    source.add(new PdIdListObject(0xCCCC, 9, -1, -1));
    ArrayList<PdIdListObject*>* copy = copyPdIdList(&source);
    ASSERT_NE(nullptr, copy);
    ASSERT_EQ(2u, copy->size());
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_NE(source.get(i), copy->get(i));
        EXPECT_EQ(source.get(i)->getEnclId(), copy->get(i)->getEnclId());
        EXPECT_EQ(source.get(i)->getSlot(), copy->get(i)->getSlot());
    }
    for (u32 i = 0; i < source.size(); ++i) {
        delete source.get(i);
    }
    EXPECT_EQ(0xCCCC, copy->get(1)->getEnclId());
    deletePdIdList(copy);
    EXPECT_EQ(nullptr, copyPdIdList(nullptr));
}

TEST(LdParsedObjectTest, CloneSurvivesItsSource) {
    SelectionList lds(4);
    lds.add(2);
    lds.add(2);
    LdParsedObject* source = new LdParsedObject(24, &lds, 1);
    ParsedObject* clone = source->clone();
    delete source;
    LdParsedObject* copy = dynamic_cast<LdParsedObject*>(clone);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(2, copy->getLdCount());
    EXPECT_EQ(2, copy->getLd(1));
    EXPECT_EQ(64, copy->getLd(2));
    delete clone;
}

} // namespace
