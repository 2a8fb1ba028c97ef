// The mouse in the 3D view while the editor places objects, on the command tests' world: the
// repair cursor while a type is armed, the default cursor while a tool is active, and right clicks
// that create the armed type, fall back to giving the command, or give nothing while a tool is on.

#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/ingame_interface.h"
#include "editor/object_creation.h"

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "editor/selection.h"
#include "render/scene.h"
#include "shell/frame_loop.h"
#include "shell/window.h"
#include "tests/unit/orders/command_test_support.h"

namespace {

// Fixture on the command tests' world with object 11 selected and the ground under the mouse at
// (31, 21) inside the playable area, so a right click has both a command to give and a place to
// create at.
class CreationClickTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // Clears editor, picking and creation state first so nothing armed or active leaks in from
        // an earlier test; TearDown clears it again.
        resetEditor();
        // Gather's 21-pixel picture stands in for the repair cursor.
        frameState.repairCursor = LoadGameCursor("Interface\\Gather.tga");
        // Fight's 20-pixel picture is the default arrow that chooseFrameCursor falls back to.
        arrow = LoadGameCursor("Interface\\Fight.tga");
        clearSelection();
        selectObject(object(11));
        scenePicking.terrainPoint.rayMeetsMap = true;
        scenePicking.terrainPoint.inPlayableArea = true;
        scenePicking.terrainPoint.point = {31.0f, 0.0f, 21.0f};
    }
    void TearDown() override {
        clearSelection();
        resetEditor();
        // Reset so the global stops pointing at this fixture's cursor once the test ends.
        frameState.repairCursor = nullptr;
        CommandTest::TearDown();
    }
    static void resetEditor() {
        input = InputState{};
        scenePicking = ScenePicking{};
        editor = EditorState{};
        resetObjectCreation();
        resetCityCreator();
        editorActions.clear();
    }
    // A giveTo of 0 leaves the owner as an empty handle, which counts as armed for nobody.
    static void arm(int objectClass, const char* name, uint32_t giveTo) {
        armDefinition(findDefinition(objectClass, name));
        creationTool.giveTo = giveTo ? handleOf(object(giveTo)) : ObjectHandle{};
    }

    GameCursor* arrow = nullptr;
};

TEST_F(CreationClickTest, RepairCursorWhileATypeIsArmedForSomeoneDefaultWhileAToolIsActive) {
    const struct {
        const char* what;
        int objectClass;
        const char* name;  // null: nothing armed
        uint32_t giveTo;
        int tool;
        int width;  // of the cursor shown: 22 Go's, 21 the repair cursor, 20 the default arrow
    } cases[] = {
        {"nothing armed: the command cursor", 0, nullptr, 10, kToolDefault, 22},
        {"a building for nobody: the command cursor", kBuilding, "Hut", 0, kToolDefault, 22},
        {"a building for a player", kBuilding, "Hut", 10, kToolDefault, 21},
        {"a player needs nobody to own it", kPlayer, "Side", 0, kToolDefault, 21},
        {"the city tool", kBuilding, "Hut", 10, kToolCity, 20},
        {"a terrain tool", 0, nullptr, 0, kToolElevate, 20},
    };
    for (const auto& c : cases) {
        // Each case starts disarmed, so the cases with no name really have nothing armed.
        resetObjectCreation();
        if (c.name) arm(c.objectClass, c.name, c.giveTo);
        editor.tool = c.tool;
        EXPECT_EQ(widthOf(chooseFrameCursor(arrow)), c.width) << c.what;
        // Only the command cursor keeps a current command; the repair and default cursors must
        // leave it at -1.
        if (c.width == 22) continue;
        EXPECT_EQ(currentCommand(), -1) << c.what;
    }
}

TEST_F(CreationClickTest, RightClickCreatesTheArmedTypeInsteadOfGivingTheCommand) {
    chooseFrameCursor(arrow);
    // Go is current before arming, so the test shows that creation takes the right click from that
    // command.
    ASSERT_EQ(currentCommand(), command("Go"));
    arm(kBuilding, "Hut", 10);
    // The created Hut is expected as a new child of player 10, the object it was armed for.
    size_t children = object(10)->children.size();
    rightClickInView(nullptr, 0, 0, nullptr);
    EXPECT_TRUE(object(11)->orderQueue.empty()) << "no order while a type is armed for a player";
    ASSERT_EQ(object(10)->children.size(), children + 1);
    const GameObject* hut = object(10)->children.back();
    EXPECT_EQ(hut->definition->name, "Hut");
    // Placed at (32.5, 22.5) although the ground point is (31, 21), so creation does not use the
    // raw picked point.
    EXPECT_FLOAT_EQ(hut->placement.position[0], 32.5f);
    EXPECT_FLOAT_EQ(hut->placement.position[2], 22.5f);
    EXPECT_EQ(armedDefinition(), nullptr) << "disarmed after one";
    // The creation is one undoable step under this name.
    EXPECT_EQ(editorActions.undoName(), "Create object");
}

TEST_F(CreationClickTest, ATypeForNobodyLeavesTheClickToTheCommand) {
    chooseFrameCursor(arrow);
    arm(kBuilding, "Hut", 0);
    rightClickInView(nullptr, 0, 0, nullptr);
    // With no owner the click goes to Go, which walks object 11 to exactly the picked ground
    // point.
    ASSERT_EQ(object(11)->orderQueue.size(), 1u);
    EXPECT_EQ(object(11)->orderQueue.front().tasks[0].destinations,
              (std::vector<std::pair<float, float>>{{31.0f, 21.0f}}));
    EXPECT_NE(armedDefinition(), nullptr) << "still armed";
}

TEST_F(CreationClickTest, NoCommandWhileAToolIsActive) {
    chooseFrameCursor(arrow);
    // Both the terrain tool and the city tool must swallow the right click.
    for (int tool : {int(kToolElevate), int(kToolCity)}) {
        editor.tool = tool;
        rightClickInView(nullptr, 0, 0, nullptr);
        EXPECT_TRUE(object(11)->orderQueue.empty()) << tool;
    }
    // The city tool's right click on this ground adds no undoable step.
    EXPECT_FALSE(editorActions.canUndo()) << "no city there to remove";
}

}  // namespace
