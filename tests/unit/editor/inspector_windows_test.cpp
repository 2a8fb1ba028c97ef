// The inspector windows drawn in memory on the null renderer, on the demo's Greenvale: each window
// at its first place and size, and every object shown with every section open (the sanitizers
// watch what the drawing reads), including a selection whose first object is gone.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "editor/actions.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "models/model.h"
#include "render/renderer_null.h"
#include "savegame/savegame.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

class InspectorWindows : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings{};
        settings.screenSize[0] = 800;
        settings.screenSize[1] = 600;
        settings.gameDir = ORVALE_DEMO_DIR;
        mountArchives("data.qxp");
        renderer = &null;
        loadLevel("Save_Games\\Greenvale.lvl");
        startEditorOnLoadedLevel();
        createToolWindowContext();
        ImGui::GetIO().IniFilename = nullptr;
        editor.objectInformation = editor.levelTree = editor.levelInformation = true;
    }
    void TearDown() override {
        destroyToolWindowContext();
        clearSelection();
        clearWorld();
        clearGameSet();
        clearModelCache();
        FreeMap();
        renderer = nullptr;
        unmountArchives();
        settings = Settings{};
        editor = EditorState{};
    }

    static void frame() {
        beginToolWindowFrame();
        drawEditorWindows();
        renderToolWindows();
    }

    // Opens the window's collapsing sections as a click on each header would.
    static void openSections(const char* title, std::initializer_list<const char*> headers) {
        ImGuiWindow* window = ImGui::FindWindowByName(title);
        ASSERT_NE(window, nullptr) << title;
        for (const char* header : headers) window->StateStorage.SetInt(window->GetID(header), 1);
    }

    // Opens every node of the level tree: a node's id is its object's slot + 1 under its parent's.
    static void openTree(ImGuiWindow* window, const GameObject& object, ImGuiID parent) {
        void* pointer = reinterpret_cast<void*>(uintptr_t(object.slot) + 1);
        ImGuiID id = ImHashData(&pointer, sizeof pointer, parent);
        window->StateStorage.SetInt(id, 1);
        for (const GameObject* child : object.children) openTree(window, *child, id);
    }

    NULLRenderer null;
};

TEST_F(InspectorWindows, OpenAtTheirPlacesAndShowEveryObjectWithEverySectionOpen) {
    frame();
    const struct {
        const char* title;
        ImVec2 position, size;
    } placed[] = {
        {"Object information", {373, 21}, {263, 456}},
        {"Level tree", {130, 103}, {375, 243}},
        {"Level information", {183, 219}, {265, 185}},
    };
    for (const auto& p : placed) {
        ImGuiWindow* window = ImGui::FindWindowByName(p.title);
        ASSERT_NE(window, nullptr) << p.title;
        EXPECT_EQ(window->Pos.x, p.position.x) << p.title;
        EXPECT_EQ(window->Pos.y, p.position.y) << p.title;
        EXPECT_EQ(window->Size.x, p.size.x) << p.title;
        EXPECT_EQ(window->Size.y, p.size.y) << p.title;
    }
    openSections("Object information", {"Start camera", "Transform", "Appearance", "Items", "Flags",
                                        "Order configuration", "Individual reactions", "Association"});
    openSections("Level information", {"Properties", "Time", "Alias", "Diplomatic relationships", "Human players list"});
    ImGuiWindow* tree = ImGui::FindWindowByName("Level tree");
    openTree(tree, *world.level, tree->ID);
    std::vector<ObjectHandle> everyObject;
    forEachInTree(*world.level, [&](GameObject& object) { everyObject.push_back(handleOf(&object)); });
    for (ObjectHandle handle : everyObject) {
        clearSelection();
        selectObject(resolve(handle));
        frame();
        frame();
    }
    // The open tree has a row for every object.
    EXPECT_GE(tree->ContentSize.y, float(everyObject.size()) * ImGui::GetTextLineHeight()) << everyObject.size();
    // The first selection gone: the window says so and draws nothing of it.
    GameObject* peasant = findObjectById(1013);
    clearSelection();
    selectObject(peasant);
    selectObject(findObjectById(1014));
    removeObject(peasant);
    frame();
    EXPECT_EQ(world.editorSelection.size(), 2u);
    // Nothing drawn changed the world: the windows change it only through their edits.
    EXPECT_FALSE(editorActions.canUndo());
}

}  // namespace
