/*
 * Draws the in-game interface over the 3D view and links the selection's commands to the mouse.
 * createCommandButtons must run first: it puts one hidden picture button per command on the GUI
 * root and remembers that root, so later frames can tell whether those buttons still exist. Each
 * frame, drawInGameInterface hides every button, then with the interface on shows up to six for
 * the selection's commands and draws the three panels. chooseFrameCursor stores the chosen command
 * in the file-level current value, and rightClickInView reads it to give orders, so a right click
 * uses the command picked when the cursor was last chosen.
 */
#include "editor/ingame_interface.h"

#include <cstdint>
#include <vector>

#include "editor/city_creator.h"
#include "editor/editor.h"
#include "editor/object_creation.h"
#include "editor/selection.h"
#include "editor/terrain_editor.h"
#include "gameset/gameset.h"
#include "orders/command_runtime.h"
#include "gameset/order_definitions.h"
#include "render/cursor.h"
#include "render/gui.h"
#include "render/renderer.h"
#include "render/scene.h"
#include "render/texture_cache.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"
#include "world/world.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kButtonSlots = 6;
// The slots of the command buttons on a 640 × 480 screen, scaled to the client area.
constexpr int kSlotX[kButtonSlots] = {6, 37, 69, 93, 100, 90};
constexpr int kSlotY[kButtonSlots] = {364, 354, 361, 384, 416, 448};
// Buttons are square on the 640 × 480 base and scale separately on each axis: at 1280 × 960 a
// button is 54 × 54.
constexpr int kButtonSize = 27;

// The command picked by chooseFrameCursor for this frame, or -1 for none; rightClickInView gives
// orders only when it is 0 or more.
int current = -1;
// The root the buttons were added to: they live as long as it does.
GEContainer* buttonsRoot = nullptr;

// The buttons count as existing only while the GUI root is the same one they were added to. With
// no root or a different root, command.button must not be touched.
bool buttonsExist() {
    return buttonsRoot && buttonsRoot == guiRoot();
}

void hideCommandButtons() {
    if (!buttonsExist()) return;
    for (CCommand& command : gameSet.commandDefinitions)
        if (command.button) command.button->visible = false;
}

// A button acts for every selected object that still resolves, with no target, forgetting
// everything else.
void executeForSelection(GEButton*, void* userData) {
    // createCommandButtons stored the command's index as an integer cast to a pointer; this casts
    // it back.
    int command = int(reinterpret_cast<intptr_t>(userData));
    // Loops over a copy, so changes to world.editorSelection made while commands execute cannot
    // disturb the loop.
    std::vector<ObjectHandle> selection = world.editorSelection;
    for (ObjectHandle handle : selection)
        if (GameObject* object = resolve(handle)) executeCommand(object, command, nullptr, kForgetEverythingElse);
}

void drawPanel(const char* picture, int x, int y, int width, int height) {
    renderer->SetTexture(0, GetTexture(picture, 1));
    // The whole texture (UV 0 to 1) is stretched over the rectangle with a white tint.
    renderer->DrawRect(x, y, width, height, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
}

void placeCommandButtons(int width, int height) {
    int slot = 0;
    // Slots are filled in the order commandsWithIcons gives. A command without an enabled image or
    // a button is skipped without using a slot, and the loop stops once all six slots are used.
    for (int index : commandsWithIcons(world.editorSelection)) {
        CCommand& command = gameSet.commandDefinitions[size_t(index)];
        if (!command.enabledImage || !command.button) continue;
        if (slot == kButtonSlots) break;
        GEPicButton& button = *command.button;
        // Example: slot 3 at 1280 × 960 lands at x = 93 * 1280 / 640 = 186 and y = 384 * 960 / 480
        // = 768.
        button.x = kSlotX[slot] * width / 640;
        button.y = kSlotY[slot] * height / 480;
        button.width = kButtonSize * width / 640;
        button.height = kButtonSize * height / 480;
        button.visible = true;
        ++slot;
    }
}

bool gameplayMouse() {
    return settings.enableGameplayShortcuts && !toolWindowsWantMouse();
}

}  // namespace

void createCommandButtons() {
    GEContainer* root = guiRoot();
    if (!root) return;
    buttonsRoot = root;
    for (size_t i = 0; i < gameSet.commandDefinitions.size(); ++i) {
        CCommand& command = gameSet.commandDefinitions[i];
        auto button = std::make_unique<GEPicButton>();
        button->normalTexture = command.enabledImage;
        button->pressedTexture = command.depressedImage;
        button->hoveredTexture = command.highlightedImage;
        button->visible = false;
        button->onClick = executeForSelection;
        button->clickData = reinterpret_cast<void*>(intptr_t(i));
        // The root takes ownership of the button; command.button keeps the pointer that add
        // returns.
        command.button = root->add(std::move(button));
    }
    // Requests the panel textures up front by the same names drawPanel later uses.
    for (const char* panel : {kTopPanelPicture, kBottomLeftPanelPicture, kBottomRightPanelPicture})
        GetTexture(panel, 1);
}

void drawInGameInterface(bool on, int width, int height) {
    // Hiding everything first removes the buttons of commands that have left the selection; only
    // the buttons placeCommandButtons shows again stay visible.
    hideCommandButtons();
    if (!on) return;
    if (buttonsExist()) placeCommandButtons(width, height);
    // The top panel's height is scaled from a 768 base, unlike the others: at a height of 480 it
    // is 480 * 85 / 768 = 53 pixels.
    drawPanel(kTopPanelPicture, 0, 0, width, height * 85 / 768);
    int leftHeight = height * 129 / 480;
    drawPanel(kBottomLeftPanelPicture, 0, height - leftHeight, width * 132 / 640, leftHeight);
    // The right panel is anchored to the bottom-right corner: at 1280 × 960 it is 272 × 272 at
    // (1008, 688).
    int rightWidth = width * 136 / 640, rightHeight = height * 136 / 480;
    drawPanel(kBottomRightPanelPicture, width - rightWidth, height - rightHeight, rightWidth, rightHeight);
}

GameCursor* chooseFrameCursor(GameCursor* defaultCursor) {
    // Resetting first means every early return leaves no current command.
    current = -1;
    if (editor.tool != kToolDefault || toolWindowsWantMouse()) return defaultCursor;
    if (placementCursorShown()) return frameState.repairCursor ? frameState.repairCursor : defaultCursor;
    if (!gameplayMouse()) return defaultCursor;
    // The object under the mouse is resolved from its handle; a vanished object is passed as null.
    CommandCursor choice = chooseCommandCursor(world.editorSelection, resolve(scenePicking.hovered));
    current = choice.command;
    if (current < 0) return defaultCursor;
    // A command whose condition holds but has no cursor file keeps the cursor shown.
    return choice.cursor ? choice.cursor : currentGameCursor();
}

int currentCommand() {
    return current;
}

void rightClickInView(GEContainer*, int, int, void*) {
    const TerrainPoint& under = scenePicking.terrainPoint;
    if (editor.tool == kToolCity) {
        removeCity(under);
        return;
    }
    // The terrain editor's tools take their own right clicks; none gives orders.
    if (editor.tool != kToolDefault) return;
    // An armed object waiting to be created takes the click first, with Shift passed through. If
    // an object was created, no orders are given.
    if (createArmedObject(under, input.keyHeld[platform::KeyShift] != 0)) return;
    if (!settings.enableGameplayShortcuts || current < 0) return;
    int mode = rightClickMode(input.keyHeld[platform::KeyControl], input.keyHeld[platform::KeyShift]);
    const TerrainPoint& ground = scenePicking.terrainPoint;
    RightClickPoint point;
    // The click counts as on the terrain only when the ray meets the map inside the playable area;
    // x and z are copied either way.
    point.onTerrain = ground.rayMeetsMap && ground.inPlayableArea;
    point.x = ground.point.x;
    point.z = ground.point.z;
    giveRightClickOrders(world.editorSelection, current, resolve(scenePicking.hovered), mode, point);
}
