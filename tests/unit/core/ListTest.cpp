// The program's array and linked lists.
#include <gtest/gtest.h>

#include <string>

#include "core/List.h"
#include "core/PdId.h"

namespace {

// Comparators take pointers to two entries, as qsort's do, and a negative result puts the first
// one ahead: 3 and 5 give -2, so 3 comes first.
int compareInts(const void* a, const void* b) {
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

int compareStrings(const void* a, const void* b) {
    return static_cast<const std::string*>(a)->compare(*static_cast<const std::string*>(b));
}

} // namespace

// Capacity grows by four from whatever it was at the start and is not rounded to a multiple of
// four. From 0, the first add makes it 4 and the fifth makes it 8.
TEST(ArrayList, GrowsInStepsOfFour) {
    ArrayList<int> empty(0);
    EXPECT_EQ(empty.getCapacity(), 0u);
    for (int i = 0; i < 5; ++i) {
        empty.add(i);
        EXPECT_EQ(empty.getCapacity(), i < 4 ? 4u : 8u);
    }
    ArrayList<int> five(5);
    for (int i = 0; i < 10; ++i) {
        five.add(i);
    }
    // From 5, the sixth add makes 9 and the tenth makes 13.
    EXPECT_EQ(five.getCapacity(), 13u);
    EXPECT_EQ(five.size(), 10u);
}

// A line of 192 battery properties gives about 580 tokens: no wrap at 256.
TEST(ArrayList, HoldsMoreThan256Entries) {
    ArrayList<int> list(4);
    for (int i = 0; i < 600; ++i) {
        list.add(i);
    }
    ASSERT_EQ(list.size(), 600u);
    for (u32 i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list.get(i), static_cast<int>(i));
    }
    // Removing by index moves the later entries down by one, so the value 301 is now found at
    // index 300.
    list.remove(300);
    EXPECT_EQ(list.size(), 599u);
    EXPECT_EQ(list.get(300), 301);
}

// Pointer entries are used because a get outside the list then shows as a null pointer, on an
// empty list too.
TEST(ArrayList, OutOfRangeIndexesChangeNothing) {
    ArrayList<int*> list(0);
    EXPECT_EQ(list.get(0), nullptr);
    int value = 7;
    list.add(&value);
    // Index 1 equals the size here, the first index that is out of range.
    list.remove(1);
    list.remove(1000);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.get(5), nullptr);
    list.remove(0);
    EXPECT_EQ(list.size(), 0u);
    // Taking out the last entry keeps the storage: only the size goes back to 0.
    EXPECT_EQ(list.getCapacity(), 4u);
}

TEST(ArrayList, SortsValuesAndStrings) {
    ArrayList<int> numbers(0);
    // Sorting a list without entries or storage must do no harm.
    numbers.sort(compareInts);
    for (int v : {5, 3, 9, 1}) {
        numbers.add(v);
    }
    numbers.sort(compareInts);
    EXPECT_EQ(numbers.get(0), 1);
    EXPECT_EQ(numbers.get(3), 9);

    ArrayList<std::string> words(2);
    for (const char* w : {"pear", "apple", "fig"}) {
        // The third word exceeds the starting capacity of 2, so the strings also have to survive a
        // move to larger storage.
        words.add(w);
    }
    words.sort(compareStrings);
    EXPECT_EQ(words.get(0), "apple");
    EXPECT_EQ(words.get(2), "pear");
}

TEST(ArrayList, IteratorVisitsEveryEntry) {
    ArrayList<int> list(0);
    for (int v : {4, 5, 6}) {
        list.add(v);
    }
    int sum = 0;
    ArrayListIterator<int> it(&list, 0);
    for (it.first(); !it.isDone(); it.next()) {
        sum += it.currentItem();
    }
    EXPECT_EQ(sum, 15);
}

TEST(LinkedList, IndexGrowsWithDefaults) {
    LinkedList<std::string> list;
    // Writing at index 3 of an empty list first fills 0 to 2 with default values, which makes the
    // size 4.
    list[3] = "d";
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[3], "d");
    // Unlike a standard container, this list lets its end be dereferenced and gives a default
    // value there.
    EXPECT_EQ(*list.end(), "");
}

TEST(LinkedList, InsertRemoveAndFound) {
    LinkedList<int> list;
    list.push_back(2);
    // A value goes in behind the given position: 1 behind beforeBegin becomes the first, 4 at the
    // end the last, and 3 goes behind the 2 that ++begin stands on.
    list.insert(list.beforeBegin(), 1);
    list.insert(list.end(), 4);
    list.insert(++list.begin(), 3);
    std::string order;
    for (LinkedList<int>::Iterator it = list.begin(); it != list.end(); ++it) {
        order += std::to_string(*it);
    }
    EXPECT_EQ(order, "1234");

    // This remove takes a value, not an index as ArrayList does, and wasFound tells whether the
    // latest one matched. 9 is not in the list, so the size stays 4.
    list.remove(9);
    EXPECT_EQ(list.wasFound(), 0u);
    EXPECT_EQ(list.size(), 4u);
    list.remove(3);
    EXPECT_EQ(list.wasFound(), 1u);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.pop_front(), 1);
    EXPECT_EQ(list.size(), 2u);
}

TEST(LinkedList, CopyAndAssignKeepOrder) {
    LinkedList<int> source;
    for (int v : {1, 2, 3}) {
        source.add(v);
    }
    LinkedList<int> copy(source);
    LinkedList<int> assigned;
    assigned.add(9);
    assigned = source;
    // Assigning a list to itself must keep its values, so it may not clear itself before it
    // copies.
    assigned = assigned;
    // Emptying the source shows that both copies have nodes of their own.
    source.clear();
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned[2], 3);
    EXPECT_EQ(copy[0], 1);
}

TEST(LinkedList, MovesTakeTheNodesAndLeaveAnEmptyUsableList) {
    LinkedList<std::string> source;
    for (const char* v : {"a", "b", "c"}) {
        source.push_back(std::string(v));
    }
    LinkedList<std::string> moved(std::move(source));
    EXPECT_EQ(source.size(), 0u);
    EXPECT_TRUE(source.begin() == source.end());
    EXPECT_TRUE(source.last() == source.end());
    source.push_back("again"); // the moved-from list takes new values
    EXPECT_EQ(*source.last(), "again");

    LinkedList<std::string> assigned;
    assigned.push_back("old");
    assigned = std::move(moved);
    // A move onto itself must keep the three nodes as well.
    assigned = std::move(assigned);
    EXPECT_EQ(moved.size(), 0u);
    ASSERT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned[0], "a");
    EXPECT_EQ(*assigned.last(), "c");
}

TEST(ArrayList, HoldsDriveIdsByValue) {
    ArrayList<__pdId> ids(0);
    ids.add(__pdId(3, 252));
    ids.add(__pdId(0, 65535));
    // The text gives the constructor's second argument first: (3, 252) reads "252:3".
    EXPECT_EQ(pdIdToText(ids.get(0)), "252:3");
    EXPECT_EQ(pdIdToText(ids.get(1)), "65535:0");
}
