/*
 * Tests GrowBuffer's growth, zeroing and alignment, GrowStringList's case-blind lookup, and the
 * case-blind comparison helpers. GrowBuffer starts with 512 bytes, grows in 512-byte steps and
 * returns the offset where each append begins. GrowStringList keeps its strings in a pool that can
 * move as it grows, so lookups by index and by name are checked after thousands of additions and
 * after clear.
 */
#include "text/growbuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GrowBuffer, GrowsInStepsOf512AndZeroesNewRoom) {
    GrowBuffer buffer;
    EXPECT_EQ(buffer.capacity, 512u);
    // 600 bytes do not fit the first 512, so capacity becomes the next multiple of 512 that holds
    // them, 1024, and the append starts at offset 0.
    EXPECT_EQ(buffer.append(600), 0u);
    EXPECT_EQ(buffer.capacity, 1024u);
    EXPECT_EQ(buffer.used, 600u);
    for (uint32_t i = 0; i < buffer.capacity; ++i) ASSERT_EQ(buffer.data[i], 0) << i;
    // 600 + 424 fills the 1024 bytes exactly, so capacity stays the same; one more byte pushes it
    // to 1536.
    EXPECT_EQ(buffer.append(424), 600u);
    EXPECT_EQ(buffer.capacity, 1024u);
    buffer.append(1);
    EXPECT_EQ(buffer.capacity, 1536u);
}

TEST(GrowBuffer, AlignmentRoundsUsedUp) {
    GrowBuffer buffer;
    buffer.alignment = 4;
    // With alignment 4, used is rounded up after the append, so 5 bytes leave used at 8 and the
    // next append starts at offset 8.
    EXPECT_EQ(buffer.append(5), 0u);
    EXPECT_EQ(buffer.used, 8u);
    EXPECT_EQ(buffer.append(4), 8u);
    EXPECT_EQ(buffer.used, 12u);
}

TEST(GrowBuffer, ClearStartsAfreshOnlyWhenUsed) {
    GrowBuffer buffer;
    uint8_t* before = buffer.data;
    // Clearing a buffer that was never written keeps its storage; after 3 + 2000 bytes have grown
    // it, clear brings capacity back to 512.
    buffer.clear();
    EXPECT_EQ(buffer.data, before);
    buffer.append("abc", 3);
    buffer.append(2000);
    buffer.clear();
    EXPECT_EQ(buffer.used, 0u);
    EXPECT_EQ(buffer.capacity, 512u);
}

TEST(GrowStringList, FindsNamesWithoutLetterCaseFirstMatchFirst) {
    GrowStringList list;
    // add returns the new index and keeps names that differ only in case. find returns the
    // earliest case-blind match, and addUnique returns that match instead of adding.
    EXPECT_EQ(list.add("Food"), 0);
    EXPECT_EQ(list.add("Wood"), 1);
    EXPECT_EQ(list.add("FOOD"), 2);
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(list.find("food"), 0);
    EXPECT_EQ(list.find("wOOD"), 1);
    EXPECT_EQ(list.find("Gold"), -1);
    EXPECT_STREQ(list.at(2), "FOOD");
    EXPECT_EQ(list.addUnique("fOoD"), 0);
    EXPECT_EQ(list.count, 3u);
}

TEST(GrowStringList, StringsSurviveThePoolMoving) {
    GrowStringList list;
    for (int i = 0; i < 5000; ++i) list.add("name number " + std::to_string(i));
    EXPECT_STREQ(list.at(0), "name number 0");
    EXPECT_STREQ(list.at(4999), "name number 4999");
    EXPECT_EQ(list.find("NAME NUMBER 4321"), 4321);
    list.clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.find("name number 1"), -1);
    EXPECT_EQ(list.add(""), 0);
    EXPECT_STREQ(list.at(0), "");
}

TEST(CaseInsensitiveNames, CompareOnlyAsciiLettersWithoutCase) {
    // Case is folded before comparing, so alpha sorts before Beta. A string that is a prefix of
    // the other sorts first, as a before a_.
    EXPECT_TRUE(equalsIgnoringCase("Save_Games", "SAVE_games"));
    EXPECT_FALSE(equalsIgnoringCase("abc", "abcd"));
    EXPECT_LT(compareIgnoringCase("alpha", "Beta"), 0);
    EXPECT_GT(compareIgnoringCase("b", "A"), 0);
    EXPECT_EQ(compareIgnoringCase("data.QXP", "DATA.qxp"), 0);
    EXPECT_LT(compareIgnoringCase("a", "a_"), 0);
}

}  // namespace
