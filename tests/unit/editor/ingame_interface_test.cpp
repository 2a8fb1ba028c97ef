// The in-game interface and the mouse in the 3D view, on the command tests' world: the panels and
// the command buttons of the selection where they belong, buttons that give their command, left
// clicks that select, and right clicks that give the current command.

#include "editor/ingame_interface.h"
#include "editor/selection_tool.h"

#include <gtest/gtest.h>

#include "editor/selection.h"
#include "render/gui.h"
#include "render/scene.h"
#include "shell/frame_loop.h"
#include "shell/window.h"
#include "tests/unit/orders/command_test_support.h"

namespace {

class InGameInterfaceTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        input = InputState{};
        scenePicking = ScenePicking{};
        frameState.selectionSummary.clear();
        createGuiRoot(editorLeftClick, nullptr, rightClickInView, nullptr);
        createCommandButtons();
    }
    void TearDown() override {
        clearSelection();
        destroyGuiRoot();
        input = InputState{};
        scenePicking = ScenePicking{};
        frameState.selectionSummary.clear();
        CommandTest::TearDown();
    }
    // Seven more commands with buttons, which every Walker offers after the fixture's.
    std::string extraGameSet() const override {
        std::string text = commandGameSet();
        for (int i = 1; i <= 7; ++i) {
            std::string name = "\"B" + std::to_string(i) + "\"";
            text += "COMMAND " + name + "\n BUTTON_ENABLED \"Interface\\Go.tga\"\nEND_COMMAND\n";
            text += "CHARACTER_EXTENSION \"Walker\"\n OFFERS_COMMAND " + name + "\nEND_CHARACTER_EXTENSION\n";
        }
        return text;
    }
    static void select(std::initializer_list<uint32_t> ids) {
        clearSelection();
        for (uint32_t id : ids) selectObject(object(id));
    }
    static std::vector<std::string> shownButtons() {
        std::vector<std::string> names;
        for (const CCommand& command : gameSet.commandDefinitions)
            if (command.button && command.button->visible) names.push_back(command.name);
        return names;
    }
    static void clickInView(void (*handler)(GEContainer*, int, int, void*), uint32_t hovered) {
        scenePicking.hovered = handleOf(hovered ? object(hovered) : nullptr);
        handler(guiRoot(), 0, 0, nullptr);
    }
    static std::vector<uint32_t> selectedIds() {
        std::vector<uint32_t> ids;
        for (ObjectHandle handle : world.editorSelection) ids.push_back(resolve(handle)->id);
        return ids;
    }
};

TEST_F(InGameInterfaceTest, ShowsAtMostSixButtonsOfTheSelectionInTheirSlotsOverThePanels) {
    select({11});
    recorder.clear();
    drawInGameInterface(true, 800, 600);
    // Fight, Gather and Ghost have no button picture; of the rest the first six show.
    EXPECT_EQ(shownButtons(), (std::vector<std::string>{"Go", "B1", "B2", "B3", "B4", "B5"}));
    const int slotX[] = {6, 37, 69, 93, 100, 90}, slotY[] = {364, 354, 361, 384, 416, 448};
    const char* const order[] = {"Go", "B1", "B2", "B3", "B4", "B5"};
    for (int k = 0; k < 6; ++k) {
        const GEPicButton& button = *commandNamed(order[k]).button;
        EXPECT_EQ(button.x, slotX[k] * 800 / 640) << k;
        EXPECT_EQ(button.y, slotY[k] * 600 / 480) << k;
        EXPECT_EQ(button.width, 33);
        EXPECT_EQ(button.height, 33);
    }
    const GEPicButton& go = *commandNamed("Go").button;
    EXPECT_EQ(widthOf(go.normalTexture), 10);
    EXPECT_EQ(widthOf(go.pressedTexture), 11);
    EXPECT_EQ(widthOf(go.hoveredTexture), 12);

    // The three panels, scaled to the client area (their files are missing: the built-in picture).
    std::vector<RecordedRect> panels = recorder.texturedRects();
    ASSERT_EQ(panels.size(), 3u);
    auto place = [](const RecordedRect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
    EXPECT_EQ(place(panels[0]), (std::vector<int>{0, 0, 800, 66}));
    EXPECT_EQ(place(panels[1]), (std::vector<int>{0, 439, 165, 161}));
    EXPECT_EQ(place(panels[2]), (std::vector<int>{630, 430, 170, 170}));

    // Another selection gets its own buttons; outside the interface none shows.
    select({13});
    drawInGameInterface(true, 800, 600);
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"Train"});
    recorder.clear();
    drawInGameInterface(false, 800, 600);
    EXPECT_TRUE(shownButtons().empty());
    EXPECT_TRUE(recorder.texturedRects().empty());
}

TEST_F(InGameInterfaceTest, AButtonGivesItsCommandToEverySelectedObject) {
    select({11, 12, 13});
    drawInGameInterface(true, 640, 480);
    const GEPicButton& go = *commandNamed("Go").button;
    guiLeftButtonDown(go.x + 5, go.y + 5);
    guiLeftButtonUp(go.x + 5, go.y + 5);
    EXPECT_EQ(queue(11), std::vector<std::string>{"Walk"});
    EXPECT_EQ(queue(12), std::vector<std::string>{"Walk"});
    EXPECT_TRUE(object(13)->orderQueue.empty()) << "the Hut does not offer Go";
}

// A left click in the view starts afresh with the object under the mouse; with Shift it keeps the
// selection and toggles that object; a click on nothing clears it.
TEST_F(InGameInterfaceTest, LeftClicksInTheViewSelect) {
    clickInView(editorLeftClick, 21);
    EXPECT_EQ(selectedIds(), std::vector<uint32_t>{21});
    EXPECT_EQ(frameState.selectionSummary, "Object ID 21, CHARACTER \"Walker\"");
    clickInView(editorLeftClick, 11);
    EXPECT_EQ(selectedIds(), std::vector<uint32_t>{11}) << "a click without Shift starts afresh";
    input.keyHeld[platform::KeyShift] = 1;
    clickInView(editorLeftClick, 21);
    EXPECT_EQ(selectedIds(), (std::vector<uint32_t>{11, 21}));
    clickInView(editorLeftClick, 11);
    EXPECT_EQ(selectedIds(), std::vector<uint32_t>{21}) << "Shift takes a selected object out";
    clickInView(editorLeftClick, 0);
    EXPECT_EQ(selectedIds(), std::vector<uint32_t>{21}) << "Shift and nothing under the mouse";
    input.keyHeld[platform::KeyShift] = 0;
    clickInView(editorLeftClick, 0);
    EXPECT_TRUE(selectedIds().empty());
    EXPECT_EQ(frameState.selectionSummary, "");
    sceneRequests.dragging = false;
}

TEST_F(InGameInterfaceTest, ARightClickGivesTheCurrentCommandToTheGround) {
    GameCursor* arrow = LoadGameCursor("Interface\\Fight.tga");
    select({11});
    scenePicking.hovered = handleOf(object(21));
    EXPECT_EQ(widthOf(chooseFrameCursor(arrow)), 20) << "Fight's cursor over a character";
    EXPECT_EQ(currentCommand(), command("Fight"));
    scenePicking.hovered = {};
    EXPECT_EQ(widthOf(chooseFrameCursor(arrow)), 22);
    EXPECT_EQ(currentCommand(), command("Go"));

    scenePicking.terrainPoint.rayMeetsMap = true;
    scenePicking.terrainPoint.inPlayableArea = true;
    scenePicking.terrainPoint.point = {30.0f, 0.0f, 20.0f};
    give("Wait");
    input.keyHeld[platform::KeyShift] = 1;
    clickInView(rightClickInView, 0);
    ASSERT_EQ(queue(), (std::vector<std::string>{"Wait", "Walk"})) << "Shift: after what it does";
    EXPECT_EQ(object(11)->orderQueue.back().tasks[0].destinations,
              (std::vector<std::pair<float, float>>{{30.0f, 20.0f}}));

    // Without gameplay shortcuts the default cursor shows and a right click gives nothing.
    settings.enableGameplayShortcuts = 0;
    EXPECT_EQ(chooseFrameCursor(arrow), arrow);
    EXPECT_EQ(currentCommand(), -1);
    cancelAllOrders(object(11));
    clickInView(rightClickInView, 0);
    EXPECT_TRUE(object(11)->orderQueue.empty());
}

}  // namespace
