// The rows the tool windows list objects with: their text, and what a click on one does to the
// selection.

#include "editor/object_rows.h"
#include "editor/selection.h"
#include "tests/unit/world/world_test_support.h"

namespace {

using ObjectRowsTest = WorldTest;

std::vector<uint32_t> selectedIds() {
    std::vector<uint32_t> ids;
    for (GameObject* object : resolvedSelection()) ids.push_back(object->id);
    return ids;
}

TEST_F(ObjectRowsTest, RowsNameTheObjectAndPlayersListEveryPlayerChildOfTheLevel) {
    GameObject* level = makeLevel(1000);
    GameObject* side = make(kPlayer, "Side", level, 1001);
    make(kCity, "Town", level, 1005);
    GameObject* other = make(kPlayer, "Side", level, 1002);
    side->name = u"Hill\u00E9 \"guard\"";
    EXPECT_EQ(objectRowText(*make(kCharacter, "Walker", side, 7)), "7: CHARACTER \"Walker\"");
    EXPECT_EQ(playerRowText(*side), "Hill\xC3\xA9 \"guard\" (1001)");
    other->name.reset();
    EXPECT_EQ(playerRowText(*other), " (1002)");
    // Not only the players before the first other child: every player of the level.
    EXPECT_EQ(idsOf(playerObjects()), (std::vector<uint32_t>{1001, 1002}));
    // The palette, and colour 0's for indices outside it.
    EXPECT_EQ(paletteColour(3).r, 1.0f);
    EXPECT_EQ(paletteColour(3).g, 0.0f);
    EXPECT_EQ(paletteColour(8).r, paletteColour(0).r);
    EXPECT_EQ(paletteColour(-1).g, paletteColour(0).g);
}

// Without Shift the selection is cleared first, then the object toggled; with Shift the rest stays.
TEST_F(ObjectRowsTest, AClickTogglesTheObjectAndShiftKeepsTheRest) {
    GameObject* level = makeLevel(1000);
    GameObject* a = make(kCharacter, "Walker", level, 7);
    GameObject* b = make(kCharacter, "Walker", level, 8);
    GameObject* c = make(kCharacter, "Walker", level, 9);
    const struct {
        GameObject* clicked;
        bool shift;
        std::vector<uint32_t> after;
    } clicks[] = {
        {a, false, {7}},
        {b, true, {7, 8}},
        {c, true, {7, 8, 9}},
        {b, true, {7, 9}},   // Shift on a selected one: only it goes
        {a, false, {7}},     // without Shift a selected one stays selected, alone
        {a, true, {}},
        {c, false, {9}},
    };
    for (const auto& click : clicks) {
        clickObjectRow(click.clicked, click.shift);
        EXPECT_EQ(selectedIds(), click.after) << click.clicked->id << (click.shift ? " with Shift" : "");
    }
    EXPECT_EQ(a->flags & kFlagSelected, 0u);
    EXPECT_NE(c->flags & kFlagSelected, 0u);
}

}  // namespace
