// The File, Game, View and Help menus' commands.

#include <cstdio>
#include <cstring>

#include "editor/actions.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/prompts.h"
#include "files/filesystem.h"
#include "files/qxp.h"
#include "files/replacement_file.h"
#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/command_runtime.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "platform/files.h"
#include "platform/questions.h"
#include "platform/desktop.h"
#include "platform/system.h"
#include "platform/window.h"
#include "savegame/savegame.h"
#include "script/events.h"
#include "script/script.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/window.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

constexpr const char* kCaption = "orvale";
// Turns tile counts into the camera's units for the corner moves.
constexpr float kMetresPerTile = 5.0f;

bool askYesNo(const char* text) {
    platform::Question question;
    question.kind = platform::QuestionKind::YesNo;
    question.message = text;
    question.caption = kCaption;
    // Returns the answer's given flag, which callers take as the yes.
    return platform::ask(question).given;
}

void warn(const char* text) {
    platform::Question question;
    question.kind = platform::QuestionKind::Notice;
    question.message = text;
    question.caption = kCaption;
    // The answer is ignored; the call only shows the notice.
    platform::ask(question);
}

bool endsWithoutCase(const std::string& text, const char* ending) {
    size_t length = std::strlen(ending);
    // The length check comes first, so a text shorter than the ending is never indexed before its
    // start; "vale.SNR" ends with ".snr".
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

// ---- Save as ----

std::string saveAsText;

// A name with "sav" or "lvl" after its last dot (any letter case) keeps it; any other gets the
// extension of the level's state appended.
std::string savedFileName(const std::string& typed) {
    // For example, "vale" becomes "vale.lvl" before the level is started and "vale.sav" after.
    // "vale.Sav" is kept as typed, and "vale.v2" becomes "vale.v2.lvl", since only the text after
    // the last dot is examined.
    size_t dot = typed.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = typed.substr(dot + 1);
        if (strcasecmp(extension.c_str(), "sav") == 0 || strcasecmp(extension.c_str(), "lvl") == 0) return typed;
    }
    return typed + (levelStarted() ? ".sav" : ".lvl");
}

// The host file "saved\Save_Games\name" is written to, "" when the folder is not there. A name
// that names a folder or leaves "Save_Games" has no file.
std::string saveGamesHostPath(const std::string& name) {
    // A slash of either kind, "." or ".." would reach outside the Save_Games folder, so such names
    // get no path.
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return "";
    std::string saved = looseFolderRoot(LooseFolder::Saved);
    if (saved.empty()) return "";
    std::string folder = platform::findBelow(saved, "Save_Games", platform::EntryKind::Folder);
    if (folder.empty()) return "";
    // A file already found below the folder under that name is the one written, so replacing
    // writes over it; otherwise the name is joined to the folder.
    std::string existing = platform::findBelow(folder, name, platform::EntryKind::File);
    return existing.empty() ? platform::joinPath(folder, name) : existing;
}

void finishSaveAs() {
    // Runs when the prompt is confirmed. Declining the overwrite question leaves everything as it
    // was.
    std::string name = savedFileName(saveAsText);
    std::string relative = "Save_Games\\" + name;
    // Existence is tested on the relative path as the game's files see it, while the write goes to
    // the host path found below.
    if (fileExists(relative) && !askYesNo("The file name already exists. Do you want to replace/overwrite this file?"))
        return;
    std::string path = saveGamesHostPath(name);
    if (path.empty() || !saveLevel(path)) {
        warn("orvale was not able to create the file for your savegame.\n\nBe sure that the filename doesn't "
             "contain special characters and that the \"saved\\Save_Games\" folder exists and is not "
             "write-protected.");
        return;
    }
    showStatus("Savegame saved!");
    // Export map later reads this path, so only a save that succeeded changes it.
    editor.currentFile = relative;
}

// ---- Export map ----

// The level, its map and, for an SNR map, the map's companion files that exist.
std::vector<std::string> exportedFiles() {
    std::vector<std::string> files{editor.currentFile, levelFile.mapName};
    if (endsWithoutCase(levelFile.mapName, ".snr")) {
        // Strips the four characters of ".snr": "vale.snr" gives "vale.trn", "vale_heightmap.pcx"
        // and "vale_minimap.pcx", each added only when it exists.
        std::string base = levelFile.mapName.substr(0, levelFile.mapName.size() - 4);
        for (const char* ending : {".trn", "_heightmap.pcx", "_minimap.pcx"})
            if (fileExists(base + ending)) files.push_back(base + ending);
    }
    return files;
}

// Whether a file can be put at a host path: not a folder, and its folder takes a new file.
bool archiveCanBeWritten(const std::string& path) {
    if (platform::isFolder(path)) return false;
    ReplacementFile probe;
    return probe.open(path);  // the probe's temporary file goes with it
}

// ---- Camera ----

void moveCameraToCorner(bool right, bool up) {
    float width = 0.0f, depth = 0.0f;
    if (terrain.loaded()) {
        // The edge is taken off both sides: a terrain 68 tiles wide with an edge of 2 gives 64
        // tiles, so 320 for the right corners. Without a loaded terrain, every corner is the
        // origin.
        width = float(int(terrain.width) - 2 * int(terrain.edge)) * kMetresPerTile;
        depth = float(int(terrain.height) - 2 * int(terrain.edge)) * kMetresPerTile;
    }
    CameraPose& camera = controlledCamera();
    camera.x = right ? width : 0.0f;
    // Height is set to 0 on every corner move, and the camera's angles are left unchanged.
    camera.y = 0.0f;
    camera.z = up ? depth : 0.0f;
}

// The player's manor: its member of "My Initial Palace Building", else the first object of the
// player, in table order, whose "Palace Building" item is not 0.
GameObject* manorOf(GameObject* player) {
    int alias = findName(gameSet.aliases, "My Initial Palace Building");
    // The alias index is checked against the world's member lists before indexing. A member counts
    // only when it still resolves and its player is this one.
    if (alias >= 0 && size_t(alias) < world.aliasMembers.size())
        for (ObjectHandle member : world.aliasMembers[size_t(alias)])
            if (GameObject* object = resolve(member); object && resolve(object->player) == player) return object;
    int item = findName(gameSet.items, "Palace Building");
    if (item < 0) return nullptr;
    // Walks the world's object table in link order, so the first match in that order wins.
    for (GameObject* object = world.allObjects.first; object; object = object->tableLinks.next)
        if (resolve(object->player) == player && getItem(object, item) != 0.0f) return object;
    return nullptr;
}

void startRunning() {
    frameState.gameRunning = true;
    // Every start or resume also resets the real clock and remembers the world, which is what
    // enables Reset to before start.
    resetRealClock();
    rememberWorldAtStart();
}

void changeGameSpeed(float factor) {
    // Speeds multiply, so two presses of + from 1 give 4 and one press of - gives 0.5; the status
    // then shows "Game speed: 0.5".
    timeManager.gameSpeed *= factor;
    char text[64];
    std::snprintf(text, sizeof text, "Game speed: %g", double(timeManager.gameSpeed));
    showStatus(text);
}

std::vector<std::string> namesOf(const GrowStringList& list) {
    std::vector<std::string> names;
    // Keeps the list's order, so an index chosen from the names indexes the same list.
    for (uint32_t i = 0; i < list.count; ++i) names.push_back(list.at(i));
    return names;
}

}  // namespace

void runQuit() {
    confirmQuit();
}

void runSaveAs() {
    if (levelFile.mapName.empty()) {
        warn("The savegame is not linked to a terrain file.\nEither save the current terrain in \"Window > "
             "Terrain editor > Save SNR/QXM\",\nor set the path of the terrain file in \"Window > Level "
             "information > Properties > Map\", then try again.");
        return;
    }
    bool started = levelStarted();
    // The default text is the level's base name with the extension for its state, cut to the
    // prompt's length; finishSaveAs runs once the prompt is confirmed.
    saveAsText = (levelFile.baseName + (started ? ".sav" : ".lvl")).substr(0, kMaxPromptText);
    openTextPrompt(&saveAsText, started ? "Save savegame (.sav) as:" : "Save level (.lvl) as:", finishSaveAs);
}

void runExportMap() {
    // Before anything is asked, the map must be saved and present, and the level must have its own
    // file that is not the new-level path.
    if (levelFile.mapName.empty() || !fileExists(levelFile.mapName)) {
        warn("Your new terrain is not saved. You have to first save the terrain (Window > Terrain editor > Save "
             "SNR/QXM) and the level (File > Save as...) before you can export a QXP file.");
        return;
    }
    if (endsWithoutCase(editor.currentFile, kNewLevelPath) || !fileExists(editor.currentFile)) {
        warn("Your new level is not saved. You have to first save the level (File > Save as...) and the terrain "
             "(Window > Terrain editor > Save SNR/QXM) before you can export a QXP file.");
        return;
    }
    platform::Question question;
    question.kind = platform::QuestionKind::SaveFile;
    question.message = "Export map to QXP";
    question.filter = "QXP";
    question.defaultExtension = "qxp";
    platform::Answer answer = platform::ask(question);
    if (!answer.given || answer.text.empty()) return;
    // The chosen path is cut to 260 characters, and ".qxp" is added when no dot follows the last
    // '/': "/maps/vale" becomes "/maps/vale.qxp", while "/maps/vale.qxp" is kept.
    std::string path = answer.text.substr(0, 260);
    if (path.find('.', path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/')) ==
        std::string::npos)
        path += ".qxp";
    // The archive writer ends the program when it cannot write, which would lose the user's unsaved
    // edits: a path that cannot take the archive is told and nothing is written.
    if (!archiveCanBeWritten(path)) {
        warn("Failed to create QXP for writing.");
        return;
    }
    beginArchive(path);
    // Writes the level, its map and the map's companion files, in exportedFiles' order.
    for (const std::string& file : exportedFiles()) addArchiveFile(file);
    finishArchive();
    showStatus("Map successfully exported to QXP.");
}

void runChangeSaveCompatibility() {
    int index = chooseFromList({"Veldmark", "Veldmark Ascent"}, "Make next saves compatible with:",
                               world.saveEdition == 2 ? 1 : 0);
    if (index >= 0) world.saveEdition = index + 1;
}

void runPause() {
    // Pausing only clears the flag, while resuming goes through startRunning.
    if (frameState.gameRunning)
        frameState.gameRunning = false;
    else
        startRunning();
}

void runFaster() {
    changeGameSpeed(2.0f);
}

void runSlower() {
    changeGameSpeed(0.5f);
}

void runStartLevel() {
    if (!world.level) return;
    // A level that is already started asks first, since its start event would be sent a second
    // time.
    if (levelStarted() && !askYesNo("The level has already been started! (It is a SAV file.)\nStarting the level again "
                                     "can cause weird behavior (especially an infinite loop)!\nDo you really want "
                                     "to start again?"))
        return;
    sendEventToTree(*world.level, kOnLevelStart);
    // From here on levelStarted is true, so Save as proposes ".sav".
    levelFile.isSavegame = true;
    showStatus("Level started.");
}

void runResetToBeforeStart() {
    if (!resetToBeforeStart()) showStatus("The game has not been started yet.");
}

void runControlClient() {
    // "<No client>" stands first, so entry 0 releases control and entry k takes clientStates[k -
    // 1].
    std::vector<std::string> entries{"<No client>"};
    listClients(entries);
    int index = chooseFromList(entries, "Which client to you want to take control?", 1);
    if (index < 0) return;
    world.controlledClient = index == 0 ? nullptr : world.clientStates[size_t(index - 1)].get();
}

void runExecuteCommand() {
    int command = chooseCommand("Which command do you want to execute on the selected objects (with no target)?",
                                world.editorSelection);
    if (command < 0) return;
    // Runs through performEdit under this name. The lambda copies the selection when it runs and
    // skips handles that no longer resolve.
    performEdit("Execute command", [command] {
        std::vector<ObjectHandle> objects = world.editorSelection;
        for (ObjectHandle handle : objects)
            if (GameObject* object = resolve(handle)) executeCommand(object, command, nullptr, kForgetEverythingElse);
        return true;
    });
}

void runExecuteCommandWithTarget() {
    const std::vector<ObjectHandle>& selection = world.editorSelection;
    // Needs at least two selected objects with a live last one; only the first object's commands
    // are offered.
    if (selection.size() < 2 || !resolve(selection.back())) return;
    int command = chooseCommand(
        "Which command do you want to execute on the first selected objects with the last selected object as the target?",
        {selection.front()});
    if (command < 0) return;
    performEdit("Execute command with target", [command] {
        std::vector<ObjectHandle> objects = world.editorSelection;
        GameObject* target = objects.size() >= 2 ? resolve(objects.back()) : nullptr;
        // The target is checked again when the edit runs, and the edit returns false when it is
        // gone. The target is then popped so it is not given the command itself.
        if (!target) return false;
        objects.pop_back();
        for (ObjectHandle handle : objects)
            if (GameObject* object = resolve(handle)) executeCommand(object, command, target, kForgetEverythingElse);
        return true;
    });
}

void runExecuteActionSequence() {
    int index = chooseFromList(namesOf(gameSet.actionSequences), "Which action sequence do you want to execute?", 0);
    // The names and the definitions are separate lists, so an index past the definitions is
    // refused.
    if (index < 0 || size_t(index) >= gameSet.sequenceDefinitions.size()) return;
    performEdit("Execute action sequence", [index] {
        ScriptContext context;
        // The first selected object that still resolves becomes the sequence's self; with none,
        // the context keeps its default.
        for (ObjectHandle handle : world.editorSelection)
            if (resolve(handle)) {
                context.self = handle;
                break;
            }
        runSequence(gameSet.sequenceDefinitions[size_t(index)], context);
        return true;
    });
}

void runSendEvent() {
    int event = chooseFromList(namesOf(gameSet.events), "Which event do you want to send to the selected objects?", 0);
    if (event < 0) return;
    performEdit("Send event", [event] {
        std::vector<ObjectHandle> receivers = world.editorSelection;
        for (ObjectHandle handle : receivers)
            if (GameObject* object = resolve(handle)) sendEvent(nullptr, *object, event);
        // An empty selection sends nothing, and the edit returns false.
        return !receivers.empty();
    });
}

void runCancelAllOrders() {
    performEdit("Cancel all objects' orders", [] {
        if (!world.level) return false;
        // Handles are gathered first and resolved again one by one, so an object whose handle no
        // longer resolves is skipped.
        std::vector<ObjectHandle> objects;
        forEachInTree(*world.level, [&](GameObject& object) { objects.push_back(handleOf(&object)); });
        for (ObjectHandle handle : objects)
            if (GameObject* object = resolve(handle)) cancelAllOrders(object);
        return true;
    });
}

void runRemoveDelayedSequences() {
    performEdit("Remove Ascent delayed sequences", [] {
        // Replaces the pending sequences with an empty set.
        pendingSequences = PendingSequences{};
        return true;
    });
}

void runCameraDownLeft() {
    moveCameraToCorner(false, false);
}

void runCameraDownRight() {
    moveCameraToCorner(true, false);
}

void runCameraUpLeft() {
    moveCameraToCorner(false, true);
}

void runCameraUpRight() {
    moveCameraToCorner(true, true);
}

void runCameraToManor() {
    GameObject* player = choosePlayer("Set camera position to the manor of player:");
    if (!player) return;
    GameObject* manor = manorOf(player);
    if (!manor) {
        showStatus("The player's manor was not found.");
        return;
    }
    CameraPose& camera = controlledCamera();
    // Only the ground position moves; the camera's height and angles stay as they were.
    camera.x = manor->placement.position[0];
    camera.z = manor->placement.position[2];
}

void runCameraToClient() {
    std::vector<std::string> entries;
    listClients(entries);
    // Entries follow clientStates, so entry i copies from clientStates[i]; its position, pitch and
    // yaw are copied.
    int index = chooseFromList(entries, "Copy camera position and rotation from whose client?", 0);
    if (index < 0) return;
    const CameraPose& from = world.clientStates[size_t(index)]->camera;
    CameraPose& camera = controlledCamera();
    camera.x = from.x, camera.y = from.y, camera.z = from.z;
    camera.pitch = from.pitch, camera.yaw = from.yaw;
}

void runResetOrientation() {
    CameraPose& camera = controlledCamera();
    camera.pitch = camera.yaw = 0.0f;
}

void runOpenHelp() {
    std::string help = platform::joinPath(platform::programFolder(), "help.htm");
    if (!platform::isFile(help)) {
        showStatus("help.htm was not found beside the program.");
        return;
    }
    if (!platform::openWithDesktop(help)) showStatus("No program to open help.htm was found: open " + help + " in a browser.");
}

void runUndo() {
    // The name is read before undoing, since afterwards the history names a different step.
    std::string name = editorActions.undoName();
    if (editorActions.undo()) showStatus("Undone: " + name);
}

void runRedo() {
    // As with undo, the name is taken before the step is redone.
    std::string name = editorActions.redoName();
    if (editorActions.redo()) showStatus("Redone: " + name);
}
