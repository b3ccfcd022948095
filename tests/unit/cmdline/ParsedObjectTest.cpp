// Command objects, key=value options and the text helpers.
#include <gtest/gtest.h>

#include "cmdline/ObclSubCommands.h"
#include "cmdline/ParsedObject.h"
#include "cmdline/TextUtil.h"
#include "cmdline/TokenCodes.h"

namespace {

// The form tables rely on these defaults: a row that expects output mode 2 and page length 0
// expects a line that changed neither.
TEST(CmdObject, NewObjectDefaults) {
    CmdObject c;
    EXPECT_EQ(2u, c.getOutputMode());
    EXPECT_EQ(0u, c.getPageLength());
    EXPECT_EQ(0xFFFF, c.getCommandId());
    EXPECT_EQ(255, c.getAdapter());
    EXPECT_EQ(0, c.getSubCommandId());
    EXPECT_EQ(0u, c.getObjectKind());
    EXPECT_EQ(0, c.isObjectSyntax());
    ASSERT_NE(nullptr, c.getObjectList());
    EXPECT_EQ(0u, c.getObjectList()->size());
}

TEST(CmdObject, PerControllerCopySharesEntriesNotTheList) {
    CmdObject source;
    source.setOutputMode(1);
    source.setPageLength(25);
    source.setCommandId(TOKEN_SHOW);
    source.setSubCommandId(TOKEN_CPID_CTRL_INFO);
    source.setObjectKind(1);
    // The flag is set to 7 but the copy reports 1, so a caller may compare with 1 whatever
    // non-zero value was stored.
    source.setObjectSyntax(7);
    // The entries live on the stack, so neither list may delete them; the command objects only
    // hold pointers.
    KeyValue a(TOKEN_OBJ_CONTROLLER, "3");
    KeyValue b(TOKEN_OBJ_VD, "2");
    source.getObjectList()->add(&a);
    source.getObjectList()->add(&b);

    CmdObject copy(&source, 3);
    EXPECT_EQ(3, copy.getAdapter());
    EXPECT_EQ(1u, copy.getOutputMode());
    EXPECT_EQ(25u, copy.getPageLength());
    EXPECT_EQ(TOKEN_SHOW, copy.getCommandId());
    EXPECT_EQ(TOKEN_CPID_CTRL_INFO, copy.getSubCommandId());
    EXPECT_EQ(1u, copy.getObjectKind());
    EXPECT_EQ(1, copy.isObjectSyntax());
    ObjectListView view(copy.getObjectList());
    ASSERT_EQ(2u, view.getCount());
    // Addresses are compared, not texts: a change to a shared entry is visible through both
    // commands, while adding to the copy's list leaves the source at two.
    EXPECT_EQ(&a, view.getAt(0));
    EXPECT_EQ(&b, view.getAt(1));
    KeyValue c(TOKEN_OBJ_VD, "5");
    copy.getObjectList()->add(&c);
    EXPECT_EQ(2u, source.getObjectList()->size());

    // Despite its name, clone returns a new object with default values: the list is empty and the
    // output mode is 2, although the source has 1. The caller has to delete it.
    ParsedObject* fresh = source.clone();
    CmdObject* freshCmd = dynamic_cast<CmdObject*>(fresh);
    ASSERT_NE(nullptr, freshCmd);
    EXPECT_EQ(0u, freshCmd->getObjectList()->size());
    EXPECT_EQ(2u, freshCmd->getOutputMode());
    delete fresh;
}

TEST(ObjectListView, CountsAndFindsByType) {
    LinkedList<KeyValue*> list;
    KeyValue c0(TOKEN_OBJ_CONTROLLER, "0"), v2(TOKEN_OBJ_VD, "2"), v5(TOKEN_OBJ_VD, "5");
    list.add(&c0);
    list.add(&v2);
    list.add(&v5);
    ObjectListView view(&list);
    // The second argument is a zero-based index among entries of that type, so 1 skips the
    // controller and "2" and finds "5".
    EXPECT_EQ(&v5, view.findOfType(TOKEN_OBJ_VD, 1));
    EXPECT_EQ(nullptr, view.findOfType(TOKEN_OBJ_VD, 2));
    EXPECT_EQ(2u, view.countOfType(TOKEN_OBJ_VD));
    EXPECT_EQ(2u, view.countObjects(TOKEN_OBJ_VD));
    EXPECT_EQ(3u, view.size());
    EXPECT_EQ(nullptr, view.at(3));
    // A null list counts as empty, so callers need no check of their own.
    EXPECT_EQ(0u, ObjectListView(nullptr).getCount());
}

TEST(KeyValue, Numbers) {
    KeyValue a(1, "300"), b(1, "abc"), all(1, "581");
    // The byte form keeps the low eight bits: 300 - 256 = 44, and below 581 - 512 = 69.
    EXPECT_EQ(44, getObjectNumberByte(&a));
    EXPECT_EQ(300, getObjectNumber(&a));
    // Text without digits reads as 0 and cannot be told from a real "0".
    EXPECT_EQ(0, getObjectNumber(&b));
    EXPECT_EQ(581, all.getIntValue());
    EXPECT_EQ(69, getObjectNumberByte(&all));
    EXPECT_EQ("581", all.getValue());
}

// A target read out of an object list keeps its own copy: later changes to either side stay apart.
TEST(KeyValue, AssignmentCopiesKeyAndText) {
    KeyValue slot(TOKEN_OBJ_SLOT, "7"), target(0, "");
    KeyValue& result = (target = slot);
    EXPECT_EQ(&target, &result);
    EXPECT_EQ(TOKEN_OBJ_SLOT, target.getKey());
    EXPECT_EQ("7", target.getValue());
    slot.getValueRef() = "12";
    EXPECT_EQ("7", target.getValue());
    target.getValueRef() = "3";
    EXPECT_EQ("12", slot.getValue());

    KeyValue longer(TOKEN_OBJ_ENCLOSURE, std::string(300, '9'));
    target = longer;
    KeyValue& same = target;
    // Assigning an entry to itself must leave its long text intact.
    target = same;
    EXPECT_EQ(TOKEN_OBJ_ENCLOSURE, target.getKey());
    EXPECT_EQ(std::string(300, '9'), target.getValue());
}

TEST(TextUtil, Conversions) {
    EXPECT_STREQ("2097152", sizeToBlockText("1", TOKEN_SZ_GB));
    EXPECT_STREQ("3072", sizeToBlockText("1.5", TOKEN_SZ_MB));
    EXPECT_STREQ("2048", sizeToBlockText("1", TOKEN_NUMBER));
    // The result points to a buffer that the next call overwrites, so first reads "65535"
    // afterwards; copy the text if it must last.
    const char* first = intToText(581);
    EXPECT_STREQ("581", first);
    intToText(65535);
    EXPECT_STREQ("65535", first);
    char buf[16];
    EXPECT_STREQ("-7", intToTextBuf(-7, buf));
    EXPECT_EQ(31u, hexToU64(" 0x1F"));
    // Reading stops at the first character that is no hex digit, leaving 0x10 = 16.
    EXPECT_EQ(16u, hexToU64("10g"));
    EXPECT_EQ(0u, hexToU64(""));
    // With 17 digits the leading 1 is shifted out of the 64 bits without an error.
    EXPECT_EQ(0x23456789abcdef01ull, hexToU64("123456789abcdef01"));
    EXPECT_STREQ("N/A", u16ToText(65535));
    EXPECT_STREQ("65534", u16ToText(65534));
    // A writable array, because the text is cut in place; the blank before the hash stays.
    char line[] = "key=1 # note";
    cutAtHash(line);
    EXPECT_STREQ("key=1 ", line);
    EXPECT_STREQ("lo", findText("hello", "lo"));
    EXPECT_EQ(nullptr, findText("hello", "x"));
}

} // namespace
