#include <gtest/gtest.h>

#include <string>

#include "text/growbuffer.h"

namespace {

// The index grows many times while names are added; a name spelled again later, in any letter
// case, must still find its first spelling, and every other name itself.
TEST(GrowStringList, TheFirstSpellingStaysFoundWhileTheIndexGrows) {
    GrowStringList list;
    for (int i = 0; i < 20000; ++i) {
        list.add("Name " + std::to_string(i));
        if (i % 3 == 0) list.add("NAME " + std::to_string(i / 2));
    }
    for (int i = 0; i < 20000; ++i) {
        int found = list.find("name " + std::to_string(i));
        ASSERT_GE(found, 0) << i;
        ASSERT_TRUE(equalsIgnoringCase(list.at(uint32_t(found)), "Name " + std::to_string(i))) << i;
        ASSERT_EQ(std::string(list.at(uint32_t(found))).rfind("Name ", 0), 0u) << "the first spelling, " << i;
    }
    EXPECT_EQ(list.find("Name 20000"), -1);
}

TEST(NameIndex, AsksItsOwnerWhichEntryMatches) {
    NameIndex index;
    EXPECT_EQ(index.find(7, [](int) { return true; }), -1);
    // Entries under one hash are probed in the order they were added.
    for (int i = 0; i < 100; ++i) index.add(7, i);
    EXPECT_EQ(index.find(7, [](int i) { return i % 10 == 3; }), 3);
    EXPECT_EQ(index.find(7, [](int i) { return i == 99; }), 99);
    EXPECT_EQ(index.find(7, [](int) { return false; }), -1);
    EXPECT_EQ(index.find(8, [](int) { return true; }), -1);
    EXPECT_EQ(hashIgnoringCase("Hit Points"), hashIgnoringCase("HIT points"));
    EXPECT_NE(hashIgnoringCase("Hit Points"), hashIgnoringCase("Hit Point"));
    index.clear();
    EXPECT_EQ(index.find(7, [](int) { return true; }), -1);
}

}  // namespace
