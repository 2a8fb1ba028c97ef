// The editor's selection: the list and the objects' selected flags stay in step, and the text
// describes what is still there.

#include "editor/selection.h"
#include "tests/unit/world/world_test_support.h"

namespace {

using SelectionTest = WorldTest;

std::vector<GameObject*> selectedObjects() {
    std::vector<GameObject*> objects;
    for (ObjectHandle handle : world.editorSelection) objects.push_back(resolve(handle));
    return objects;
}

TEST_F(SelectionTest, SelectingKeepsTheOrderOnceAndSetsTheFlag) {
    GameObject* level = makeLevel(1);
    GameObject* a = make(kCharacter, "Walker", level, 7);
    GameObject* b = make(kCharacter, "Walker", level, 8);
    selectObject(b);
    selectObject(a);
    selectObject(b);
    EXPECT_EQ(selectedObjects(), (std::vector<GameObject*>{b, a}));
    EXPECT_NE(a->flags & kFlagSelected, 0u);
    EXPECT_EQ(selectionText(), "2 objects selected.");

    deselectObject(b);
    EXPECT_EQ(b->flags & kFlagSelected, 0u);
    EXPECT_EQ(selectionText(), "Object ID 7, CHARACTER \"Walker\"");
    deselectObject(b);  // not selected: nothing happens
    EXPECT_EQ(selectedObjects(), (std::vector<GameObject*>{a}));

    clearSelection();
    EXPECT_EQ(a->flags & kFlagSelected, 0u);
    EXPECT_EQ(selectionText(), "");
}

// A removed object's handle stops resolving: the text counts only what is left, and clearing the
// selection afterwards touches nothing that is gone.
TEST_F(SelectionTest, GoneObjectsDropOutOfTheText) {
    GameObject* level = makeLevel(1);
    GameObject* a = make(kCharacter, "Walker", level, 7);
    GameObject* b = make(kPlayer, "Side", level, 9);
    selectObject(a);
    selectObject(b);
    removeObject(a);
    EXPECT_EQ(selectionText(), "Object ID 9, PLAYER \"Side\"");
    EXPECT_EQ(world.editorSelection.size(), 1u);
    clearSelection();
    EXPECT_EQ(b->flags & kFlagSelected, 0u);
}

}  // namespace
