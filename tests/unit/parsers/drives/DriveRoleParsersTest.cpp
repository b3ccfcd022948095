// The legacy drive clear, removal, replace-missing and hot-spare parsers, from command lines through the
// grammar: the values their objects carry, the numbers they refuse, and the lists clones keep.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "parsers/ParserTestUtil.h"
#include "parsers/drives/PdClearParser.h"
#include "parsers/drives/PdClrParsedObject.h"
#include "parsers/drives/PdHspParsedObject.h"
#include "parsers/drives/PdHspParser.h"
#include "parsers/drives/PdListParser.h"
#include "parsers/drives/PdPrpRmvParsedObject.h"
#include "parsers/drives/PdPrpRmvParser.h"
#include "parsers/drives/PdReplaceMissingParsedObject.h"
#include "parsers/drives/PdReplaceMissingParser.h"

using fwtest::ParsedLine;

namespace {

// Enclosure and slot of each drive as plain numbers, so that a whole drive list can be compared by
// value in one expectation.
typedef std::vector<std::pair<int, int>> Drives;

// Works for any list whose elements are pointers offering getEnclId() and getSlot(). The order is
// kept and duplicates stay. A null list gives an empty result, so a comparison made through this
// helper can't tell null from empty.
template <class List> Drives drivesOf(List* list) {
    Drives out;
    for (u32 i = 0; list != nullptr && i < list->size(); ++i) {
        out.push_back({list->get(i)->getEnclId(), list->get(i)->getSlot()});
    }
    return out;
}

// The objects of a line as their own type; empty after a refused parse.
template <class PO> std::vector<PO*> objectsOf(const ParsedLine& p) {
    std::vector<PO*> out;
    for (u32 i = 0; p.objects != nullptr && i < p.objects->size(); ++i) {
        PO* po = dynamic_cast<PO*>(p.objects->get(i));
        // A fatal assertion can't be used in a function that returns a value, so a wrong type is
        // recorded and the null is still stored. That keeps each position in step with the adapter
        // entries.
        EXPECT_NE(po, nullptr);
        out.push_back(po);
    }
    return out;
}

// The parsers register themselves in their own files; naming them here also links those files in.
TEST(DriveRoleParsersTest, FactoryServesEachCommandWord) {
    const struct {
        u16 token;
        // The class's own create function, used to make a reference object for comparison with
        // what the factory returns for the same token.
        Parser* (*create)(unsigned short);
    } registered[] = {
        {TOKEN_PDCLEAR, &PdClearParser::create},
        {TOKEN_PDPRPRMV, &PdPrpRmvParser::create},
        {TOKEN_PDREPLACEMISSING, &PdReplaceMissingParser::create},
        {TOKEN_PDHSP, &PdHspParser::create},
        {TOKEN_PDLIST, &PdListParser::create},
    };
    for (const auto& r : registered) {
        Parser* fromFactory = ParserFactory::getInstance()->createParser(r.token);
        Parser* direct = r.create(r.token);
        ASSERT_NE(fromFactory, nullptr) << r.token;
        // Applied to the objects and not the pointers, typeid compares their runtime classes. A
        // null pointer here would throw, which is why the factory's result is asserted first.
        EXPECT_EQ(typeid(*direct), typeid(*fromFactory)) << r.token;
        // Both parsers belong to the caller, so each pass of the loop deletes its own pair.
        delete fromFactory;
        delete direct;
    }
}

// -Stop and -Abort are two spellings of one action. Each line names two drives and two adapters,
// enough to check both the order of the drives and the sharing of the list between objects.
TEST(PdClearParserTest, EachActionWordWithSharedDrives) {
    const struct {
        const char* line;
        u8 action;
    } cases[] = {
        {"-PDClear -Start -PhysDrv[252:6,252:7] -a0,1", PdClrParsedObject::START},
        {"-PDClear -Stop -PhysDrv[252:6,252:7] -a0,1", PdClrParsedObject::STOP},
        {"-PDClear -Abort -PhysDrv[252:6,252:7] -a0,1", PdClrParsedObject::STOP},
        {"-PDClear -ShowProg -PhysDrv[252:6,252:7] -a0,1", PdClrParsedObject::SHOW_PROGRESS},
        {"-PDClear -ProgDsply -PhysDrv[252:6,252:7] -a0,1", PdClrParsedObject::PROGRESS_DISPLAY},
    };
    for (const auto& c : cases) {
        ParsedLine p(c.line);
        std::vector<PdClrParsedObject*> pos = objectsOf<PdClrParsedObject>(p);
        // A refused line gives an empty vector, so this also protects the fixed indexes 0 and 1
        // used below.
        ASSERT_EQ(pos.size(), 2u) << c.line;
        for (u32 a = 0; a < 2; ++a) {
            EXPECT_EQ(pos[a]->getCommandId(), TOKEN_PDCLEAR) << c.line;
            // The lines all end in -a0,1, so the position equals the adapter number.
            EXPECT_EQ(pos[a]->getAdapter(), int(a)) << c.line;
            EXPECT_EQ(pos[a]->getAction(), c.action) << c.line;
            EXPECT_EQ(drivesOf(pos[a]->getPdList()), (Drives{{252, 6}, {252, 7}})) << c.line;
        }
        // Compares addresses: the two objects must hold the very same list, not two lists with
        // equal drives.
        EXPECT_EQ(pos[0]->getPdList(), pos[1]->getPdList()) << c.line;
        // Cloning the second object and comparing with the first shows that a clone joins the
        // sharing too. Hot-spare clones behave differently and get lists of their own.
        std::unique_ptr<ParsedObject> copy(pos[1]->clone());
        PdClrParsedObject* clone = dynamic_cast<PdClrParsedObject*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getAction(), c.action);
        EXPECT_EQ(clone->getPdList(), pos[0]->getPdList());
    }
}

TEST(PdPrpRmvParserTest, UndoFlagAndSharedList) {
    for (const char* line : {"-PdPrpRmv -PhysDrv[252:6] -aALL", "-PdPrpRmv -UnDo -PhysDrv[252:6] -aALL"}) {
        ParsedLine p(line);
        std::vector<PdPrpRmvParsedObject*> pos = objectsOf<PdPrpRmvParsedObject>(p);
        ASSERT_EQ(pos.size(), 1u) << line;
        // The expected flag is derived from the line itself: the first line has no "UnDo" and
        // gives 0, the second has it and gives 1.
        const u8 undo = std::string(line).find("UnDo") != std::string::npos ? 1 : 0;
        EXPECT_EQ(pos[0]->getCommandId(), TOKEN_PDPRPRMV);
        // -aALL yields one object with 252 as its adapter number; the 252 inside the brackets is
        // the enclosure.
        EXPECT_EQ(pos[0]->getAdapter(), 252);
        EXPECT_EQ(pos[0]->getUndo(), undo) << line;
        std::unique_ptr<ParsedObject> copy(pos[0]->clone());
        PdPrpRmvParsedObject* clone = dynamic_cast<PdPrpRmvParsedObject*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getUndo(), undo) << line;
        EXPECT_EQ(drivesOf(clone->getPdList()), (Drives{{252, 6}})) << line;
    }
}

// Whole numbers count: a number whose low byte would fit is still refused.
TEST(PdReplaceMissingParserTest, ArrayAndRowRanges) {
    // Arrays run from 0 to 127 and rows from 0 to 31, with both ends tested. Cut to a byte, 256
    // would become array 0 and 257 would become row 1, both of them valid, so the check has to
    // come before the number is narrowed.
    const struct {
        const char* line;
        bool accepted;
        // Not read for refused rows, where the zeros just fill the table.
        u8 array, row;
    } cases[] = {
        {"-PdReplaceMissing -PhysDrv[252:6] -Array0 -Row31 -a0", true, 0, 31},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array127 -Row0 -a0", true, 127, 0},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array1 -Row2 -a0", true, 1, 2},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array128 -Row0 -a0", false, 0, 0},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array256 -Row0 -a0", false, 0, 0},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array0 -Row32 -a0", false, 0, 0},
        {"-PdReplaceMissing -PhysDrv[252:6] -Array0 -Row257 -a0", false, 0, 0},
    };
    for (const auto& c : cases) {
        ParsedLine p(c.line);
        // Even the out-of-range lines pass the grammar, which places the refusal in the parser.
        ASSERT_TRUE(p.parsed) << c.line;
        if (!c.accepted) {
            EXPECT_EQ(p.objects, nullptr) << c.line;
            continue;
        }
        std::vector<PdReplaceMissingParsedObject*> pos = objectsOf<PdReplaceMissingParsedObject>(p);
        ASSERT_EQ(pos.size(), 1u) << c.line;
        EXPECT_EQ(pos[0]->getCommandId(), TOKEN_PDREPLACEMISSING);
        EXPECT_EQ(pos[0]->getArray(), c.array) << c.line;
        EXPECT_EQ(pos[0]->getRow(), c.row) << c.line;
        std::unique_ptr<ParsedObject> copy(pos[0]->clone());
        PdReplaceMissingParsedObject* clone = dynamic_cast<PdReplaceMissingParsedObject*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->getArray(), c.array);
        EXPECT_EQ(clone->getRow(), c.row);
        // The same address is expected, so the clone shares the drive list instead of copying it.
        EXPECT_EQ(clone->getPdList(), pos[0]->getPdList());
    }
}

TEST(PdHspParserTest, SetAndRemoveForms) {
    // Two rows differ only in whether -EnclAffinity stands before or after -Array1 and expect
    // equal results, so the order of these options must not matter.
    const struct {
        const char* line;
        u32 set;
        // Revertible is 1 unless -nonRevertible is given, and that holds for -Rmv lines too; the
        // other two flags are 0 unless their word appears.
        u8 dedicated, enclAffinity, revertible;
        // Array numbers in line order, empty when the line has no -Array.
        std::vector<int> arrays;
        // An enclosure left out, as in [:3], is expected as 0xFFFF, while a question mark, as in
        // [?:4], becomes kEnclosureAsked. The two forms must stay distinct.
        Drives drives;
        std::vector<int> adapters;
    } cases[] = {
        {"-PDHSP -Set -PhysDrv[252:3] -a0", 1, 0, 0, 1, {}, {{252, 3}}, {0}},
        {"-PDHSP -Set -Dedicated -Array0,1,2 -EnclAffinity -nonRevertible -PhysDrv[252:3,252:4] -a0", 1, 1, 1,
         0, {0, 1, 2}, {{252, 3}, {252, 4}}, {0}},
        {"-PDHSP -Set -Dedicated -EnclAffinity -Array1 -PhysDrv[252:6] -a0", 1, 1, 1, 1, {1}, {{252, 6}}, {0}},
        {"-PDHSP -Set -Dedicated -Array1 -EnclAffinity -PhysDrv[252:6] -a0", 1, 1, 1, 1, {1}, {{252, 6}}, {0}},
        {"-PDHSP -Rmv -PhysDrv[:3,?:4] -a0,1", 0, 0, 0, 1, {}, {{0xFFFF, 3}, {kEnclosureAsked, 4}}, {0, 1}},
        {"-PDHSP -Rmv -PhysDrv[252:5] -aALL", 0, 0, 0, 1, {}, {{252, 5}}, {252}},
    };
    for (const auto& c : cases) {
        ParsedLine p(c.line);
        std::vector<PdHspParsedObject*> pos = objectsOf<PdHspParsedObject>(p);
        // Also catches a refused line, which would otherwise skip the loop and pass without
        // checking anything.
        ASSERT_EQ(pos.size(), c.adapters.size()) << c.line;
        for (u32 a = 0; a < pos.size(); ++a) {
            std::unique_ptr<ParsedObject> copy(pos[a]->clone());
            // The parser's object and a clone made from it carry the same values.
            for (PdHspParsedObject* po : {pos[a], dynamic_cast<PdHspParsedObject*>(copy.get())}) {
                ASSERT_NE(po, nullptr);
                EXPECT_EQ(po->getCommandId(), TOKEN_PDHSP) << c.line;
                EXPECT_EQ(po->getAdapter(), c.adapters[a]) << c.line;
                EXPECT_EQ(po->set, c.set) << c.line;
                EXPECT_EQ(po->dedicated, c.dedicated) << c.line;
                EXPECT_EQ(po->enclAffinity, c.enclAffinity) << c.line;
                EXPECT_EQ(po->revertible, c.revertible) << c.line;
                std::vector<int> arrays;
                // The list is read without a null check, so a line with no -Array must still give
                // an empty list, in the object and in its clone.
                for (u32 i = 0; i < po->arrays->size(); ++i) {
                    arrays.push_back(po->arrays->get(i));
                }
                EXPECT_EQ(arrays, c.arrays) << c.line;
                EXPECT_EQ(drivesOf(po->drives), c.drives) << c.line;
            }
            // The contents were just found equal, so different addresses prove that the clone made
            // its own drive list.
            EXPECT_NE(dynamic_cast<PdHspParsedObject*>(copy.get())->drives, pos[a]->drives);
        }
    }
}

// 255 is the largest number that fits a byte and is kept, while 256 would wrap to 0 and silently
// name another array. The limit is wider here than the 127 of the replace-missing parser.
TEST(PdHspParserTest, ArrayNumberPastAByteRefusesTheLine) {
    ParsedLine kept("-PDHSP -Set -Dedicated -Array255 -PhysDrv[252:6] -a0");
    ASSERT_EQ(objectsOf<PdHspParsedObject>(kept).size(), 1u);
    EXPECT_EQ(objectsOf<PdHspParsedObject>(kept)[0]->arrays->get(0), 255);
    ParsedLine refused("-PDHSP -Set -Dedicated -Array256 -PhysDrv[252:6] -a0");
    // Separates the parser's refusal from a grammar error, which would leave no objects either.
    ASSERT_TRUE(refused.parsed);
    EXPECT_EQ(refused.objects, nullptr);
}

// A clone outlives its source with its own lists.
TEST(PdHspParserTest, CloneSurvivesItsSource) {
    ParsedLine p("-PDHSP -Set -Dedicated -Array0,1 -PhysDrv[252:6,252:7] -a0");
    ASSERT_EQ(objectsOf<PdHspParsedObject>(p).size(), 1u);
    // The source is itself a clone, so it can be deleted without touching the object still held by
    // the parsed line.
    ParsedObject* source = p.objects->get(0)->clone();
    std::unique_ptr<ParsedObject> copy(source->clone());
    // From here on the second clone is on its own; had it shared either list with its source, the
    // reads below would use freed memory.
    delete source;
    PdHspParsedObject* clone = dynamic_cast<PdHspParsedObject*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(drivesOf(clone->drives), (Drives{{252, 6}, {252, 7}}));
    // The count is asserted first because the next line reads index 1.
    ASSERT_EQ(clone->arrays->size(), 2u);
    EXPECT_EQ(clone->arrays->get(1), 1);
}

} // namespace
