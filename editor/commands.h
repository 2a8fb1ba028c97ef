#pragma once
// The editor's commands as one table of (menu, item, shortcut, key, command): the menu bar draws
// it, the frame's command keys run it, and the console's menu step finds its items by name, so
// the three cannot drift apart.

#include <string>
#include <vector>

// When a command's key runs it.
enum class KeyUse {
    None,      // no key
    Always,    // the command keys
    Gameplay,  // only with ENABLE_GAMEPLAY_SHORTCUTS
};

// What Ctrl and Shift must be for the key to count.
enum class KeyModifiers {
    Any,
    Ctrl,        // Ctrl held, Shift not
    NoCtrl,      // Ctrl not held
    CtrlShift,   // both held
};

struct EditorCommand {
    const char* menu;     // "File"; null for a key without a menu item
    const char* submenu;  // "Batch operations", or null for an item of the menu itself
    const char* item;     // as the menu shows it; for a key without an item, what it does
    const char* shortcut; // the shortcut text the menu shows, or null
    int key;              // platform::VirtualKey, 0 for none
    KeyUse keyUse;
    KeyModifiers modifiers;
    bool separatorAfter;
    void (*run)();
    bool (*ticked)();   // null: the item has no tick
    bool (*enabled)();  // null: always enabled
    // The item's text when it changes ("Undo Delete selection"); null: item.
    std::string (*label)();
};

// Every row, in menu order; rows without a menu at the end.
const std::vector<EditorCommand>& editorCommands();
// The row of a menu item: menu, then the submenu when there is one, then the item; null when none.
const EditorCommand* findMenuItem(const std::vector<std::string>& path);
// Runs the command of a menu item; false when there is no such item or it is greyed.
bool runMenuItem(const std::vector<std::string>& path);

// Runs the command of the menu item clicked while the last frame was drawn, if any.
void runChosenMenuItem();

// The keys of one use (the command keys, or the gameplay keys), in the order they are tested each
// frame; each pressed key runs its command.
void runEditorKeys(KeyUse use);

// Draws the main menu bar with Dear ImGui (inside a tool-window frame); a clicked item's command
// waits for runChosenMenuItem.
void drawMainMenu();
// The editor's tool windows of this frame: the prompt window and About.
void drawEditorWindows();

// The commands that are more than a toggle, for the table and for tests.
void runQuit();
void runSaveAs();
void runExportMap();
void runChangeSaveCompatibility();
void runDuplicateSelection();
void runGiveSelection();
void runDeleteSelection();
void runScaleUp();
void runScaleDown();
void runRotate();
void runSelectById();
void runAlignedMovement();
void runResetHeights();
void runRandomizeSubtypes();
void runConvertType();
void runGiveType();
void runDeleteType();
void runDeleteClass();
void runPause();
void runFaster();
void runSlower();
void runStartLevel();
void runResetToBeforeStart();
void runControlClient();
void runExecuteCommand();
void runExecuteCommandWithTarget();
void runExecuteActionSequence();
void runSendEvent();
void runCancelAllOrders();
void runRemoveDelayedSequences();
void runCameraDownLeft();
void runCameraDownRight();
void runCameraUpLeft();
void runCameraUpRight();
void runCameraToManor();
void runCameraToClient();
void runResetOrientation();
void runOpenHelp();
void runUndo();
void runRedo();
