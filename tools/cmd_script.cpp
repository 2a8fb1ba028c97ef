// script: a console for game set authors. It loads a level as the program does, then runs steps,
// one a line, tokenized like game set lines: set a slot of its one ScriptContext, reseed the
// random generator, evaluate a value, run a finder, compute a position. Results go to standard
// output, one line each; warnings and traces to standard error.
//
// Each step is a row of kSteps: its name, what it does with the rest of its line, and its usage.
// Steps that change the world: an action line (do), a named sequence, an event; dump prints the
// world as `orvale-tool level` does. The editor's steps run the same commands as its menus and
// keys: select, selection, menu, answer (to the questions the commands ask), status, undo, redo.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/ingame_interface.h"
#include "editor/object_creation.h"
#include "editor/selection_tool.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/selection.h"
#include "editor/terrain_editor.h"
#include "gameset/gameset.h"
#include "orders/command_runtime.h"
#include "platform/clipboard.h"
#include "platform/questions.h"
#include "platform/system.h"
#include "shell/frame_loop.h"
#include "orders/game_time.h"
#include "render/game_text_windows.h"
#include "render/gui.h"
#include "render/scene.h"
#include "shell/window.h"
#include "text/growbuffer.h"
#include "savegame/savegame.h"
#include "savegame/world_print.h"
#include "script/events.h"
#include "script/reactions.h"
#include "script/reading.h"
#include "script/script.h"
#include "shell/frame_loop.h"
#include "shell/random.h"
#include "text/reading_position.h"
#include "tools/commands.h"
#include "tools/inspector_steps.h"
#include "world/world.h"

namespace {

constexpr const char* kScriptUsage = "script LEVEL [STEPS]";

// What the console keeps from one step to the next.
struct Console {
    ScriptContext context;
};

// One step line: the words after the step's name and the line's number in the steps. A step that
// reads a block (an action that opens one) reads on from lines, and the steps go on after it.
struct StepLine {
    WordCursor words;
    int number;
    int count;  // words after the step's name
    ScriptLines& lines;
};

// Runs a step; returns 0 to go on, or the exit code to stop with.
using StepRunner = int (*)(Console& console, StepLine& line);

struct Step {
    const char* name;
    StepRunner run;
    const char* usage;  // the step with its arguments, for messages
};

int stepError(const StepLine& line, const char* what, int exitCode) {
    std::fprintf(stderr, "orvale-tool script: line %d: %s\n", line.number, what);
    return exitCode;
}

// A value printed as a console line prints it: without a sign on a zero it rounds to.
double printable(float value, double unit) {
    if (std::isnan(value)) return std::fabs(double(value));
    return std::fabs(double(value)) < unit / 2 ? 0.0 : double(value);
}

bool parseId(const char* word, uint32_t* id) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(word, &end, 10);
    if (*word < '0' || *word > '9' || *end != '\0' || value > UINT32_MAX) return false;
    *id = uint32_t(value);
    return true;
}

// SLOT ID or SLOT -: one slot of the context, by the id of an object of the world.
template <ObjectHandle ScriptContext::*Slot>
int setSlot(Console& console, StepLine& line) {
    if (line.count != 1) return stepError(line, "a slot takes one object id, or - for none", 2);
    const char* word = line.words.take();
    if (std::strcmp(word, "-") == 0) {
        console.context.*Slot = {};
        return 0;
    }
    uint32_t id = 0;
    if (!parseId(word, &id)) return stepError(line, "a slot takes one object id, or - for none", 2);
    GameObject* object = findObjectById(id);
    if (!object) return stepError(line, ("no object with the id " + std::string(word)).c_str(), 1);
    console.context.*Slot = handleOf(object);
    return 0;
}

int seed(Console&, StepLine& line) {
    uint32_t number = 0;
    if (line.count != 1 || !parseId(line.words.peek(), &number))
        return stepError(line, "seed takes one number", 2);
    seedRandom(number);
    return 0;
}

int eval(Console& console, StepLine& line) {
    if (line.count == 0) return stepError(line, "eval takes a value determiner", 2);
    std::unique_ptr<CValue> value = readValue(line.words);
    std::printf("%.4f\n", printable(value->evaluate(console.context), 1e-4));
    return 0;
}

int find(Console& console, StepLine& line) {
    if (line.count == 0) return stepError(line, "find takes an object finder", 2);
    std::unique_ptr<CFinder> finder = readFinder(line.words);
    finder->start(console.context);
    const char* separator = "";
    while (GameObject* result = finder->next()) {
        std::printf("%s%" PRIu32, separator, result->id);
        separator = " ";
    }
    std::printf("\n");
    return 0;
}

int place(Console& console, StepLine& line) {
    if (line.count == 0) return stepError(line, "place takes a position determiner", 2);
    std::unique_ptr<CPosition> position = readPosition(line.words);
    Placement placement;
    if (!position->compute(console.context, placement)) {
        std::printf("none\n");
        return 0;
    }
    const float* p = placement.position;
    const float* o = placement.orientation;
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", printable(p[0], 1e-3), printable(p[1], 1e-3),
                printable(p[2], 1e-3), printable(o[0], 1e-3), printable(o[1], 1e-3), printable(o[2], 1e-3));
    return 0;
}

// do WORDS...: the rest of the line is one action line; a flow action reads its block from the
// step lines after it.
int doAction(Console& console, StepLine& line) {
    if (line.count < 2) return stepError(line, "do takes an action line (ACTION KEYWORD ...)", 2);
    std::unique_ptr<CAction> action = readAction(line.lines, 1);
    action->run(console.context);
    return 0;
}

int sequence(Console& console, StepLine& line) {
    if (line.count != 1) return stepError(line, "sequence takes one sequence name", 2);
    const char* name = line.words.take();
    int index = findName(gameSet.actionSequences, name);
    if (index < 0) return stepError(line, ("no action sequence \"" + std::string(name) + "\"").c_str(), 1);
    runSequence(gameSet.sequenceDefinitions[size_t(index)], console.context);
    return 0;
}

// event ID NAME: sends the event to the object, with the console's context as the sender's.
int event(Console& console, StepLine& line) {
    uint32_t id = 0;
    if (line.count != 2 || !parseId(line.words.take(), &id))
        return stepError(line, "event takes an object id and an event name", 2);
    const char* name = line.words.take();
    GameObject* receiver = findObjectById(id);
    if (!receiver) return stepError(line, ("no object with the id " + std::to_string(id)).c_str(), 1);
    int number = findEvent(name);
    if (number < 0) return stepError(line, ("no event \"" + std::string(name) + "\"").c_str(), 1);
    sendEvent(&console.context, *receiver, number);
    return 0;
}

int dump(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "dump takes nothing", 2);
    std::fputs(printWorld().c_str(), stdout);
    return 0;
}

// run SECONDS [STEP_MS]: game updates of STEP_MS real milliseconds each (default 33).
int run(Console&, StepLine& line) {
    constexpr const char* kUsage = "run takes seconds and, optionally, a step in milliseconds";
    if (line.count < 1 || line.count > 2) return stepError(line, kUsage, 2);
    char* end = nullptr;
    const char* word = line.words.take();
    double seconds = std::strtod(word, &end);
    if (*end != '\0' || !(seconds >= 0.0)) return stepError(line, kUsage, 2);
    uint32_t step = kDefaultStepMilliseconds;
    if (line.count == 2 && (!parseId(line.words.take(), &step) || step == 0))
        return stepError(line, kUsage, 2);
    int64_t updates = seconds == 0.0 ? 0 : headlessUpdateCount(seconds, step);
    if (updates < 0) return stepError(line, "run: at most 10,000,000 updates", 2);
    runHeadless(updates, step);
    return 0;
}

// play: starts the level as the program's "Play" does ("On Level Start" for a .lvl file).
int play(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "play takes nothing", 2);
    playLoadedLevel(levelFile.path);
    return 0;
}

// speed X: the game speed factor.
int speed(Console&, StepLine& line) {
    char* end = nullptr;
    const char* word = line.count == 1 ? line.words.take() : "";
    float factor = std::strtof(word, &end);
    if (!*word || *end != '\0' || !std::isfinite(factor)) return stepError(line, "speed takes one number", 2);
    timeManager.gameSpeed = factor;
    return 0;
}

// save OUT: the world as a savegame, in the loaded file's layout.
int save(Console&, StepLine& line) {
    if (line.count != 1) return stepError(line, "save takes one file name", 2);
    const char* path = line.words.take();
    if (!saveLevelAs(path, world.saveEdition))
        return stepError(line, ("cannot write \"" + std::string(path) + "\"").c_str(), 1);
    return 0;
}

// An object of the world by its id word, "-" for none; false (with the message given) when the word
// is no id or names no object.
bool objectOrNone(StepLine& line, const char* word, GameObject** object, int* error) {
    *object = nullptr;
    if (std::strcmp(word, "-") == 0) return true;
    uint32_t id = 0;
    if (!parseId(word, &id)) {
        *error = stepError(line, "an object id, or - for none, was expected", 2);
        return false;
    }
    *object = findObjectById(id);
    if (!*object) *error = stepError(line, ("no object with the id " + std::string(word)).c_str(), 1);
    return *object != nullptr;
}

int commandIndex(StepLine& line, const char* name, int* error) {
    int command = findName(gameSet.commands, name);
    if (command < 0) *error = stepError(line, ("no command \"" + std::string(name) + "\"").c_str(), 1);
    return command;
}

// command ID "COMMAND" [TARGET-ID|-] [MODE]: the command for the object as a button or a right
// click gives it (mode FORGET_EVERYTHING_ELSE unless DO_FIRST or DO_LAST is named).
int command(Console&, StepLine& line) {
    constexpr const char* kUsage = "command takes an object id, a command name, a target id or -, and a mode";
    if (line.count < 2 || line.count > 4) return stepError(line, kUsage, 2);
    int error = 0;
    GameObject* object = nullptr;
    GameObject* target = nullptr;
    if (!objectOrNone(line, line.words.take(), &object, &error)) return error;
    if (!object) return stepError(line, kUsage, 2);
    int index = commandIndex(line, line.words.take(), &error);
    if (index < 0) return error;
    if (line.count >= 3 && !objectOrNone(line, line.words.take(), &target, &error)) return error;
    int mode = kForgetEverythingElse;
    if (line.count == 4) {
        mode = FindKeyword(kAssignmentModes, kAssignmentModeCount, line.words.take());
        if (mode < 0) return stepError(line, "the mode is FORGET_EVERYTHING_ELSE, DO_FIRST or DO_LAST", 2);
    }
    if (!offersCommand(*object->definition, index))
        std::fprintf(stderr, "orvale-tool script: line %d: object %" PRIu32 " does not offer \"%s\"\n", line.number,
                     object->id, gameSet.commands.at(uint32_t(index)));
    executeCommand(object, index, target, mode);
    return 0;
}

// cursor ID "COMMAND" TARGET-ID|-: the file of the cursor the command shows for the object over
// the target, or none.
int cursor(Console&, StepLine& line) {
    if (line.count != 3) return stepError(line, "cursor takes an object id, a command name and a target id or -", 2);
    int error = 0;
    GameObject* object = nullptr;
    GameObject* target = nullptr;
    if (!objectOrNone(line, line.words.take(), &object, &error)) return error;
    if (!object) return stepError(line, "cursor takes an object id, a command name and a target id or -", 2);
    int index = commandIndex(line, line.words.take(), &error);
    if (index < 0) return error;
    if (!objectOrNone(line, line.words.take(), &target, &error)) return error;
    const CCommand& definition = gameSet.commandDefinitions[size_t(index)];
    int fitting = fittingCursor(index, object, target);
    const char* file = "none";
    if (fitting == kOwnCursor)
        file = definition.cursorFile.c_str();
    else if (fitting >= 0 && definition.availableCursors[size_t(fitting)].cursor)
        file = definition.availableCursorFiles[size_t(fitting)].c_str();
    std::printf("%s\n", file);
    return 0;
}

// camera: the controlled camera (the free camera while no client is controlled).
int camera(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "camera takes nothing", 2);
    const CameraPose& pose = controlledCamera();
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", printable(pose.x, 1e-3), printable(pose.y, 1e-3),
                printable(pose.z, 1e-3), printable(pose.pitch, 1e-3), printable(pose.yaw, 1e-3));
    return 0;
}

// windows: each open game text window, its page (counted from 0) and its buttons; "none" when no
// window is open.
int windows(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "windows takes nothing", 2);
    bool any = false;
    for (const GameTextWindowElements& made : gameTextWindows()) {
        if (!made.window->visible) continue;
        any = true;
        const CGameTextWindow& definition = *made.definition;
        std::printf("window \"%s\" page %d of %zu\n", definition.name.c_str(), definition.currentPage,
                    definition.pages.size());
        for (size_t j = 0; j < made.buttons.size(); ++j)
            std::printf("  button %zu \"%s\"\n", j, made.buttons[j]->text.c_str());
    }
    if (!any) std::printf("none\n");
    return 0;
}

// click WINDOW BUTTON: presses and releases the left mouse button on a button of an open game text
// window, through the GUI as the mouse would; BUTTON is its number (from 0) or its text.
int click(Console&, StepLine& line) {
    if (line.count != 2) return stepError(line, "click takes a window name and a button", 2);
    const char* name = line.words.take();
    const char* which = line.words.take();
    const GameTextWindowElements* window = nullptr;
    for (const GameTextWindowElements& made : gameTextWindows())
        if (equalsIgnoringCase(made.definition->name, name)) window = &made;
    if (!window || !window->window->visible)
        return stepError(line, ("no open game text window \"" + std::string(name) + "\"").c_str(), 1);
    const GETextButton* button = nullptr;
    uint32_t number = 0;
    if (parseId(which, &number) && number < window->buttons.size()) button = window->buttons[number];
    for (const GETextButton* each : window->buttons)
        if (!button && each->text == which) button = each;
    if (!button) return stepError(line, ("no button \"" + std::string(which) + "\"").c_str(), 1);
    // The middle of the part of the button inside its window: only that part takes clicks.
    int right = std::min(button->x + button->width, window->window->width);
    int bottom = std::min(button->y + button->height, window->window->height);
    if (button->x >= right || button->y >= bottom)
        return stepError(line, ("button \"" + std::string(which) + "\" lies outside its window").c_str(), 1);
    int x = window->window->x + (button->x + right) / 2;
    int y = window->window->y + (button->y + bottom) / 2;
    guiMouseMove(x, y);
    guiLeftButtonDown(x, y);
    guiLeftButtonUp(x, y);
    stopGuiDrag();
    return 0;
}

// The PLAYER object of an id word.
int playerOfId(const StepLine& line, const char* word, GameObject** player) {
    uint32_t id = 0;
    if (!parseId(word, &id)) return stepError(line, "a player is given by its object id", 2);
    GameObject* object = findObjectById(id);
    if (!object || object->objectClass() != kPlayer)
        return stepError(line, ("no player with the id " + std::string(word)).c_str(), 1);
    *player = object;
    return 0;
}

// select ID...: the selection becomes these objects, in this order; no ids clear it.
int select(Console&, StepLine& line) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < line.count; ++i) {
        const char* word = line.words.take();
        uint32_t id = 0;
        if (!parseId(word, &id)) return stepError(line, "select takes object ids", 2);
        GameObject* object = findObjectById(id);
        if (!object) return stepError(line, ("no object with the id " + std::string(word)).c_str(), 1);
        objects.push_back(object);
    }
    clearSelection();
    for (GameObject* object : objects) selectObject(object);
    refreshSelectionText();
    return 0;
}

// selection: the selection's line as the status bar shows it.
int selection(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "selection takes nothing", 2);
    std::printf("%s\n", selectionText().c_str());
    return 0;
}

// menu "MENU" ["SUBMENU"] "ITEM": runs the command of a menu item.
int menu(Console&, StepLine& line) {
    std::vector<std::string> path;
    for (int i = 0; i < line.count; ++i) path.push_back(line.words.take());
    const EditorCommand* command = findMenuItem(path);
    if (!command) return stepError(line, "menu takes a menu, a submenu when there is one, and an item of it", 2);
    if (!runMenuItem(path)) std::fprintf(stderr, "orvale-tool script: line %d: \"%s\" is greyed\n", line.number, command->item);
    return 0;
}

// answer WORDS...: the answer to the next question a command asks (the words joined by spaces).
int answer(Console&, StepLine& line) {
    if (line.count == 0) return stepError(line, "answer takes an entry, a text, yes, no or cancel", 2);
    std::string words;
    for (int i = 0; i < line.count; ++i) words += std::string(i ? " " : "") + line.words.take();
    platform::queueAnswer(words);
    return 0;
}

// status: the status line's message while it lasts.
int status(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "status takes nothing", 2);
    std::string text = statusText();
    if (!text.empty()) std::printf("%s\n", text.c_str());
    return 0;
}

// undo, redo: the Edit menu's commands; each prints the name of the step it took back or did again.
template <bool Undo>
int undoOrRedo(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, Undo ? "undo takes nothing" : "redo takes nothing", 2);
    std::string name = Undo ? editorActions.undoName() : editorActions.redoName();
    if (!(Undo ? editorActions.undo() : editorActions.redo())) {
        std::string why = statusText();
        std::fprintf(stderr, "orvale-tool script: line %d: %s\n", line.number,
                     !why.empty() ? why.c_str() : Undo ? "nothing to undo" : "nothing to redo");
        return 0;
    }
    std::printf("%s\n", name.c_str());
    return 0;
}

// ---- The terrain editor ----
// The mouse over the terrain is a point in world metres; the console keeps the mouse's row for lake
// drags and the last point the mouse was at.
struct ConsoleMouse {
    float x = 0.0f, z = 0.0f;
    int y = 0;
};
ConsoleMouse consoleMouse;

bool parseFloat(const char* word, float* value) {
    char* end = nullptr;
    *value = std::strtof(word, &end);
    return *word && *end == '\0' && std::isfinite(*value);
}

bool parseInt(const char* word, long* value) {
    char* end = nullptr;
    *value = std::strtol(word, &end, 10);
    return *word && *end == '\0';
}

bool parseOnOff(const char* word, bool* value) {
    if (std::strcmp(word, "on") == 0) return *value = true, true;
    if (std::strcmp(word, "off") == 0) return *value = false, true;
    return false;
}

bool needMap(StepLine& line, int* error) {
    if (terrain.loaded()) return true;
    *error = stepError(line, "the level has no map", 1);
    return false;
}

// tool MODE [SIZE] [square|circle]
int tool(Console&, StepLine& line) {
    constexpr const char* kUsage =
        "tool takes default, texture, autotile, elevate, flatten, equalize, lake-add, lake-move or lake-remove, a "
        "brush size and square or circle";
    static const std::pair<const char*, int> kModes[] = {
        {"default", kToolDefault},    {"texture", kToolTexture},     {"autotile", kToolAutotile},
        {"elevate", kToolElevate},    {"flatten", kToolFlatten},     {"equalize", kToolEqualize},
        {"lake-add", kToolLakeAdd},   {"lake-move", kToolLakeMove},  {"lake-remove", kToolLakeRemove},
    };
    if (line.count < 1 || line.count > 3) return stepError(line, kUsage, 2);
    const char* name = line.words.take();
    int mode = -1;
    for (const auto& known : kModes)
        if (std::strcmp(known.first, name) == 0) mode = known.second;
    long size = terrainTools.brushSize;
    if (mode < 0 || (line.count >= 2 && (!parseInt(line.words.take(), &size) || size < 1 || size > 100000)))
        return stepError(line, kUsage, 2);
    int shape = terrainTools.brushShape;
    if (line.count == 3) {
        const char* word = line.words.take();
        if (std::strcmp(word, "square") != 0 && std::strcmp(word, "circle") != 0) return stepError(line, kUsage, 2);
        shape = std::strcmp(word, "circle") == 0 ? kBrushCircle : kBrushSquare;
    }
    endTerrainStroke();
    editor.tool = mode;
    terrainTools.brushSize = int(size);
    terrainTools.brushShape = shape;
    return 0;
}

// texture "GROUP" ID [ROTATION XFLIP ZFLIP]
int texture(Console&, StepLine& line) {
    constexpr const char* kUsage = "texture takes a group, an id and, optionally, a rotation, an x-flip and a z-flip";
    if (line.count != 2 && line.count != 5) return stepError(line, kUsage, 2);
    const char* groupName = line.words.take();
    long id = 0, transformation[3] = {0, 0, 0};
    if (!parseInt(line.words.take(), &id)) return stepError(line, kUsage, 2);
    for (int i = 0; line.count == 5 && i < 3; ++i)
        if (!parseInt(line.words.take(), &transformation[i])) return stepError(line, kUsage, 2);
    TextureGroup* group = textureDatabase.findGroup(groupName);
    TextureEntry* entry = group ? group->find(int32_t(id)) : nullptr;
    if (!entry) return stepError(line, ("no texture " + std::to_string(id) + " in \"" + groupName + "\"").c_str(), 1);
    terrainTools.group = group;
    terrainTools.texture = entry;
    if (line.count == 5) {
        terrainTools.rotation = int(transformation[0] & 3);
        terrainTools.xflip = int(transformation[1] & 1);
        terrainTools.zflip = int(transformation[2] & 1);
    }
    return 0;
}

// randomize textures|transformation on|off
int randomize(Console&, StepLine& line) {
    constexpr const char* kUsage = "randomize takes textures or transformation, and on or off";
    if (line.count != 2) return stepError(line, kUsage, 2);
    const char* what = line.words.take();
    bool on = false;
    if (!parseOnOff(line.words.take(), &on)) return stepError(line, kUsage, 2);
    if (std::strcmp(what, "textures") == 0)
        terrainTools.randomizeTextures = on;
    else if (std::strcmp(what, "transformation") == 0)
        terrainTools.randomizeTransformation = on;
    else
        return stepError(line, kUsage, 2);
    return 0;
}

int floodfill(Console&, StepLine& line) {
    if (line.count != 1 || !parseOnOff(line.words.take(), &terrainTools.floodfill))
        return stepError(line, "floodfill takes on or off", 2);
    return 0;
}

bool readPoint(StepLine& line) {
    float x = 0.0f, z = 0.0f;
    if (!parseFloat(line.words.take(), &x) || !parseFloat(line.words.take(), &z)) return false;
    consoleMouse.x = x;
    consoleMouse.z = z;
    return true;
}

// press X Z: the left button goes down over the terrain point (X, Z).
int press(Console&, StepLine& line) {
    int error = 0;
    if (line.count != 2 || !readPoint(line)) return stepError(line, "press takes a point X Z", 2);
    if (!needMap(line, &error)) return error;
    ToolPress(consoleMouse.x, consoleMouse.z, consoleMouse.y);
    return 0;
}

// hold X Z [FRAMES] [left|right]: frames with the button held over the point.
int hold(Console&, StepLine& line) {
    constexpr const char* kUsage = "hold takes a point X Z, a number of frames and left or right";
    int error = 0;
    if (line.count < 2 || line.count > 4 || !readPoint(line)) return stepError(line, kUsage, 2);
    long frames = 1;
    bool right = false;
    if (line.count >= 3 && (!parseInt(line.words.take(), &frames) || frames < 0 || frames > 100000))
        return stepError(line, kUsage, 2);
    if (line.count == 4) {
        const char* button = line.words.take();
        if (std::strcmp(button, "left") != 0 && std::strcmp(button, "right") != 0) return stepError(line, kUsage, 2);
        right = std::strcmp(button, "right") == 0;
    }
    if (!needMap(line, &error)) return error;
    for (long i = 0; i < frames; ++i)
        (right ? ToolHoldRight : ToolHoldLeft)(consoleMouse.x, consoleMouse.z, consoleMouse.y);
    return 0;
}

// release: both buttons up; the stroke becomes one step.
int release(Console&, StepLine& line) {
    if (line.count != 0) return stepError(line, "release takes nothing", 2);
    endTerrainStroke();
    return 0;
}

// drag DY: the mouse moves DY pixels down with the left button held, over the same point.
int drag(Console&, StepLine& line) {
    long dy = 0;
    int error = 0;
    if (line.count != 1 || !parseInt(line.words.take(), &dy) || dy < -1000000 || dy > 1000000)
        return stepError(line, "drag takes a number of pixels", 2);
    if (!needMap(line, &error)) return error;
    consoleMouse.y += int(dy);
    ToolHoldLeft(consoleMouse.x, consoleMouse.z, consoleMouse.y);
    return 0;
}

void printTerrainInfo() {
    std::printf("name %s\npath %s\nsize %u %u\nedge %u\nscale %g\n", terrain.mapName.c_str(),
                terrain.mapPath.c_str(), terrain.width, terrain.height, terrain.edge, double(terrain.heightScale));
    std::printf("sun %06X\nfog %06X\nsunvector %g %g %g\nsky %s\n", terrain.sunColour, terrain.fogColour,
                double(terrain.sunVector[0]), double(terrain.sunVector[1]), double(terrain.sunVector[2]),
                terrain.skyDirectory.c_str());
    std::printf("level map %s\n", levelFile.mapName.c_str());
}

void printLakes() {
    for (const Lake& lake : terrain.lakes)
        std::printf("lake %.3f %.3f %.3f\n", double(lake.x), double(lake.level), double(lake.z));
    std::printf("lakes %zu\n", terrain.lakes.size());
}

// terrain heights|tiles|water C R W H: a block of corners or tiles, a row a line.
int printBlock(StepLine& line, const char* what) {
    long block[4] = {0, 0, 0, 0};
    for (long& value : block)
        if (!parseInt(line.words.take(), &value)) return stepError(line, "a block takes COLUMN ROW WIDTH HEIGHT", 2);
    bool corners = std::strcmp(what, "heights") == 0;
    long columns = long(terrain.width) + (corners ? 1 : 0), rows = long(terrain.height) + (corners ? 1 : 0);
    if (block[0] < 0 || block[1] < 0 || block[2] < 1 || block[3] < 1 || block[0] + block[2] > columns ||
        block[1] + block[3] > rows)
        return stepError(line, "the block lies outside the map", 1);
    for (long row = block[1]; row < block[1] + block[3]; ++row) {
        for (long column = block[0]; column < block[0] + block[2]; ++column) {
            const char* separator = column == block[0] ? "" : " ";
            if (corners) {
                std::printf("%s%u", separator, terrain.heightValues[size_t(row * columns + column)]);
                continue;
            }
            const Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
            if (std::strcmp(what, "water") == 0)
                std::printf("%s%d", separator, tile.lake);
            else
                std::printf("%s%s:%d:%u%u%u", separator, tile.texture ? tile.texture->group->name.c_str() : "-",
                            tile.texture ? tile.texture->id : 0, tile.rotation, tile.xflip, tile.zflip);
        }
        std::printf("\n");
    }
    return 0;
}

bool readColour(StepLine& line, uint32_t* colour) {
    *colour = 0;
    for (int i = 0; i < 3; ++i) {
        long channel = 0;
        if (!parseInt(line.words.take(), &channel) || channel < 0 || channel > 255) return false;
        *colour = *colour << 8 | uint32_t(channel);
    }
    return true;
}

// terrain set FIELD VALUE...: a property as the window's field sets it.
int setProperty(StepLine& line) {
    constexpr const char* kUsage =
        "terrain set takes name TEXT, edge N, scale X, sun R G B, fog R G B, sunvector X Y Z or sky PATH";
    if (line.count < 3) return stepError(line, kUsage, 2);
    const char* field = line.words.take();
    int values = line.count - 2;
    if (std::strcmp(field, "name") == 0 && values == 1) {
        std::string name = line.words.take();
        if (name.size() > 126) return stepError(line, "a map name has at most 126 characters", 2);
        editTerrain("Map name", [&name] { terrain.mapName = name; });
    } else if (std::strcmp(field, "sky") == 0 && values == 1) {
        std::string sky = line.words.take();
        if (sky.size() > 254) return stepError(line, "a sky path has at most 254 characters", 2);
        editTerrain("Skybox", [&sky] { terrain.skyDirectory = sky; });
    } else if (std::strcmp(field, "edge") == 0 && values == 1) {
        long edge = 0;
        if (!parseInt(line.words.take(), &edge)) return stepError(line, kUsage, 2);
        if (!setMapEdge(edge)) std::fprintf(stderr, "orvale-tool script: line %d: edge %ld refused\n", line.number, edge);
    } else if (std::strcmp(field, "scale") == 0 && values == 1) {
        float scale = 0.0f;
        if (!parseFloat(line.words.take(), &scale)) return stepError(line, kUsage, 2);
        setHeightScale(scale);
    } else if ((std::strcmp(field, "sun") == 0 || std::strcmp(field, "fog") == 0) && values == 3) {
        uint32_t colour = 0;
        if (!readColour(line, &colour)) return stepError(line, kUsage, 2);
        bool sun = std::strcmp(field, "sun") == 0;
        editTerrain(sun ? "Sun color" : "Fog color", [sun, colour] { (sun ? terrain.sunColour : terrain.fogColour) = colour; });
    } else if (std::strcmp(field, "sunvector") == 0 && values == 3) {
        float vector[3];
        for (float& value : vector)
            if (!parseFloat(line.words.take(), &value)) return stepError(line, kUsage, 2);
        editTerrain("Sun vector", [&vector] { std::copy(vector, vector + 3, terrain.sunVector); });
    } else {
        return stepError(line, kUsage, 2);
    }
    return 0;
}

// terrain save snr|qxm NAME, new W H, open PATH, set FIELD VALUE..., copy, paste, info, lakes,
// heights|tiles|water C R W H.
int terrainStep(Console&, StepLine& line) {
    constexpr const char* kUsage =
        "terrain takes save snr|qxm NAME, new W H, open PATH, set FIELD VALUE..., copy, paste, info, lakes, or "
        "heights|tiles|water C R W H";
    if (line.count < 1) return stepError(line, kUsage, 2);
    std::string verb = line.words.take();
    int error = 0;
    if (verb == "new" && line.count == 3) {
        long width = 0, height = 0;
        if (!parseInt(line.words.take(), &width) || !parseInt(line.words.take(), &height))
            return stepError(line, kUsage, 2);
        newTerrainMap(width, height);
        return 0;
    }
    if (verb == "open" && line.count == 2) {
        openTerrainMap(line.words.take());
        return 0;
    }
    if (!needMap(line, &error)) return error;
    if (verb == "save" && line.count == 3) {
        std::string format = line.words.take();
        if (format != "snr" && format != "qxm") return stepError(line, kUsage, 2);
        std::string name = line.words.take();
        editTerrain("Map name", [&name] { terrain.mapName = name; });
        saveTerrainMap(format == "qxm");
    } else if (verb == "set") {
        return setProperty(line);
    } else if (verb == "copy" && line.count == 1) {
        copyHeightmap();
    } else if (verb == "paste" && line.count == 1) {
        pasteHeightmap();
    } else if (verb == "info" && line.count == 1) {
        printTerrainInfo();
    } else if (verb == "lakes" && line.count == 1) {
        printLakes();
    } else if ((verb == "heights" || verb == "tiles" || verb == "water") && line.count == 5) {
        return printBlock(line, verb.c_str());
    } else {
        return stepError(line, kUsage, 2);
    }
    return 0;
}

// clipboard FILE: the file's bytes become the clipboard's bitmap; clipboard - empties it.
int clipboard(Console&, StepLine& line) {
    if (line.count != 1) return stepError(line, "clipboard takes a file, or - to empty it", 2);
    const char* path = line.words.take();
    if (std::strcmp(path, "-") == 0) {
        platform::clearClipboard();
        return 0;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return stepError(line, ("cannot read \"" + std::string(path) + "\"").c_str(), 1);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    platform::setClipboardBitmap(bytes);
    return 0;
}

// set ID FIELD VALUE..., level FIELD VALUE...: one field of an object or of the level, as the
// inspector windows change it (tools/cmd_inspector.cpp).
template <int (*Run)(const std::vector<std::string>&, std::string*)>
int inspectorStep(Console&, StepLine& line) {
    std::vector<std::string> words;
    for (int i = 0; i < line.count; ++i) words.push_back(line.words.take());
    std::string error;
    int code = Run(words, &error);
    return code ? stepError(line, error.c_str(), code) : 0;
}

// arm "CLASS" "DEFINITION" [OWNER-ID] [stampdown], or arm -: arms a definition in "Object creation"
// as a click on its entry does, with the "Give to:" player of that id when given, and the check box
// "Send "On Stampdown" event" ticked with stampdown (cleared without); - disarms.
int arm(Console&, StepLine& line) {
    const char* usage = "arm takes a class, a definition name, maybe a player id and stampdown, or -";
    if (line.count == 1 && std::strcmp(line.words.peek(), "-") == 0) {
        armDefinition(-1);
        return 0;
    }
    if (line.count < 2 || line.count > 4) return stepError(line, usage, 2);
    const char* keyword = line.words.take();
    const char* name = line.words.take();
    int index = findDefinition(objectClassOf(keyword), name);
    if (index < 0) return stepError(line, ("no definition " + std::string(keyword) + " \"" + name + "\"").c_str(), 1);
    bool stampdown = false;
    for (int i = 2; i < line.count; ++i) {
        const char* word = line.words.take();
        if (equalsIgnoringCase(word, "stampdown")) {
            stampdown = true;
            continue;
        }
        GameObject* player = nullptr;
        if (int code = playerOfId(line, word, &player)) return code;
        creationTool.giveTo = handleOf(player);
    }
    creationTool.sendOnStampdown = stampdown;
    armDefinition(index);
    return 0;
}

// The mouse pointing straight down at (X, Z) with the keys named after it held (shift, ctrl).
int pointAtGround(StepLine& line, const char* usage) {
    if (line.count < 2) return stepError(line, usage, 2);
    char* end = nullptr;
    const char* xWord = line.words.take();
    float x = std::strtof(xWord, &end);
    if (end == xWord || *end) return stepError(line, usage, 2);
    const char* zWord = line.words.take();
    float z = std::strtof(zWord, &end);
    if (end == zWord || *end) return stepError(line, usage, 2);
    input.keyHeld[platform::KeyShift] = input.keyHeld[platform::KeyControl] = 0;
    for (int i = 2; i < line.count; ++i) {
        const char* key = line.words.take();
        if (equalsIgnoringCase(key, "shift"))
            input.keyHeld[platform::KeyShift] = 1;
        else if (equalsIgnoringCase(key, "ctrl"))
            input.keyHeld[platform::KeyControl] = 1;
        else
            return stepError(line, usage, 2);
    }
    scenePicking.hovered = {};
    scenePicking.terrainPoint = terrainPointAt(x, z);
    return 0;
}

// rightclick X Z [shift] [ctrl], leftclick X Z [shift] [ctrl]: a click in the 3D view on the ground
// at (X, Z), with whatever tool is armed, through the handlers the mouse reaches.
template <bool Right>
int clickGround(Console&, StepLine& line) {
    const char* usage = Right ? "rightclick takes X Z and maybe shift or ctrl" : "leftclick takes X Z and maybe shift or ctrl";
    if (int code = pointAtGround(line, usage)) return code;
    if (Right)
        rightClickInView(nullptr, input.mouseX, input.mouseY, nullptr);
    else
        editorLeftClick(nullptr, input.mouseX, input.mouseY, nullptr);
    input.keyHeld[platform::KeyShift] = input.keyHeld[platform::KeyControl] = 0;
    sceneRequests.dragging = false;
    return 0;
}

// yes, on or 1; no, off or 0. False for anything else.
bool readSwitch(const std::string& value, bool* on) {
    for (const char* word : {"yes", "on", "1", "no", "off", "0"})
        if (equalsIgnoringCase(value, word)) {
            *on = word[0] == 'y' || word[0] == '1' || (word[0] == 'o' && word[1] == 'n');
            return true;
        }
    return false;
}

// city PLAYER-ID [OPTION=VALUE...], or city -: the "City creator" window's tool "Add/remove city"
// for that player, with its fields "Size", "Num. peasants" and "Flags in front of gatehouse"
// (yes or no) set as the window sets them; - puts the tool back to Default.
int city(Console&, StepLine& line) {
    const char* usage = "city takes a player id and OPTION=VALUE words, or -";
    if (line.count == 1 && std::strcmp(line.words.peek(), "-") == 0) {
        editor.tool = kToolDefault;
        return 0;
    }
    if (line.count < 1) return stepError(line, usage, 2);
    GameObject* player = nullptr;
    if (int code = playerOfId(line, line.words.take(), &player)) return code;
    for (int i = 1; i < line.count; ++i) {
        std::string word = line.words.take();
        size_t equals = word.rfind('=');
        if (equals == std::string::npos) return stepError(line, usage, 2);
        std::string option = word.substr(0, equals), value = word.substr(equals + 1);
        char* end = nullptr;
        long number = std::strtol(value.c_str(), &end, 10);
        bool numeric = !value.empty() && *end == '\0';
        bool flag = false;
        if (option == "Size" && numeric)
            setCitySize(int(std::clamp(number, -1000000L, 1000000L)));
        else if (option == "Num. peasants" && numeric)
            setCityPeasants(int(std::clamp(number, -1000000L, 1000000L)));
        else if (option == "Flags in front of gatehouse" && readSwitch(value, &flag))
            cityTool.flagsInFront = flag;
        else
            return stepError(line, ("unknown city option \"" + word + "\"").c_str(), 2);
    }
    cityTool.player = handleOf(player);
    editor.tool = kToolCity;
    return 0;
}

// The console shows no message boxes: a box is a question the answer steps answer (Yes when
// "yes" is queued), and a box with only OK goes to standard error.
platform::MessageAnswer boxAsQuestion(const char* text, const char* caption, platform::MessageButtons buttons,
                                      platform::MessageIcon) {
    platform::Question question;
    question.kind = buttons == platform::MessageButtons::YesNo ? platform::QuestionKind::YesNo
                                                               : platform::QuestionKind::Notice;
    question.message = text;
    question.caption = caption;
    bool yes = platform::ask(question).given;
    if (buttons != platform::MessageButtons::YesNo) return platform::MessageAnswer::Ok;
    return yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No;
}

const Step kSteps[] = {
    {"self", setSlot<&ScriptContext::self>, "self ID|-"},
    {"sequenceExecutor", setSlot<&ScriptContext::sequenceExecutor>, "sequenceExecutor ID|-"},
    {"target", setSlot<&ScriptContext::target>, "target ID|-"},
    {"candidate", setSlot<&ScriptContext::candidate>, "candidate ID|-"},
    {"creator", setSlot<&ScriptContext::creator>, "creator ID|-"},
    {"orderGiver", setSlot<&ScriptContext::orderGiver>, "orderGiver ID|-"},
    {"packageSender", setSlot<&ScriptContext::packageSender>, "packageSender ID|-"},
    {"chainOriginalSelf", setSlot<&ScriptContext::chainOriginalSelf>, "chainOriginalSelf ID|-"},
    {"packageRelatedParty", setSlot<&ScriptContext::packageRelatedParty>, "packageRelatedParty ID|-"},
    {"seed", seed, "seed N"},
    {"eval", eval, "eval VALUE-WORDS..."},
    {"find", find, "find FINDER-WORDS..."},
    {"place", place, "place POSITION-WORDS..."},
    {"do", doAction, "do ACTION KEYWORD ARGUMENTS..."},
    {"sequence", sequence, "sequence NAME"},
    {"event", event, "event ID NAME"},
    {"dump", dump, "dump"},
    {"play", play, "play"},
    {"run", run, "run SECONDS [STEP_MS]"},
    {"speed", speed, "speed X"},
    {"save", save, "save OUT"},
    {"command", command, "command ID COMMAND [TARGET-ID|-] [MODE]"},
    {"cursor", cursor, "cursor ID COMMAND TARGET-ID|-"},
    {"camera", camera, "camera"},
    {"windows", windows, "windows"},
    {"click", click, "click WINDOW BUTTON"},
    {"select", select, "select ID..."},
    {"selection", selection, "selection"},
    {"menu", menu, "menu MENU [SUBMENU] ITEM"},
    {"answer", answer, "answer WORDS..."},
    {"status", status, "status"},
    {"undo", undoOrRedo<true>, "undo"},
    {"redo", undoOrRedo<false>, "redo"},
    {"tool", tool, "tool MODE [SIZE] [square|circle]"},
    {"texture", texture, "texture GROUP ID [ROTATION XFLIP ZFLIP]"},
    {"randomize", randomize, "randomize textures|transformation on|off"},
    {"floodfill", floodfill, "floodfill on|off"},
    {"press", press, "press X Z"},
    {"hold", hold, "hold X Z [FRAMES] [left|right]"},
    {"release", release, "release"},
    {"drag", drag, "drag DY"},
    {"terrain", terrainStep, "terrain VERB ..."},
    {"clipboard", clipboard, "clipboard FILE|-"},
    {"set", inspectorStep<runSetStep>, "set ID FIELD VALUE..."},
    {"level", inspectorStep<runLevelStep>, "level FIELD VALUE..."},
    {"arm", arm, "arm CLASS DEFINITION [OWNER-ID] [stampdown] | arm -"},
    {"rightclick", clickGround<true>, "rightclick X Z [shift] [ctrl]"},
    {"leftclick", clickGround<false>, "leftclick X Z [shift] [ctrl]"},
    {"city", city, "city PLAYER-ID [OPTION=VALUE...] | city -"},
};

const Step* stepNamed(const char* name) {
    for (const Step& step : kSteps)
        if (std::strcmp(step.name, name) == 0) return &step;
    return nullptr;
}

int unknownStep(int number, const char* name) {
    std::string known;
    for (const Step& step : kSteps) known += std::string(known.empty() ? "" : ", ") + step.name;
    std::fprintf(stderr, "orvale-tool script: line %d: unknown step \"%s\" (steps: %s)\n", number, name,
                 known.c_str());
    return 2;
}

bool readSteps(const char* path, std::string& text) {
    if (!path) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

}  // namespace

int cmdScript(ToolArgs args) {
    if (args.count < 1 || args.count > 2) return usageError(kScriptUsage);
    std::string steps;
    if (!readSteps(args[1], steps)) {
        std::fprintf(stderr, "orvale-tool script: cannot read the steps file \"%s\"\n", args[1]);
        return 2;
    }
    loadLevelAsTheProgramDoes(args[0]);
    // The game's own GUI, as the program makes it once the level is loaded: the game text windows.
    if (!guiRoot()) createGuiRoot(nullptr, nullptr, nullptr, nullptr);
    CreateGameTextWindows();
    seedRandom(1);
    startHeadlessClock();
    // The editor works on the loaded level as in the program; its questions are answered by the
    // answer steps.
    frameState.levelLoaded = true;
    startEditorOnLoadedLevel();
    platform::setMessageBoxHandler(boxAsQuestion);
    Console console;
    // Warnings about the steps name the file and line they are on.
    const char* text = steps.c_str();
    ReadingFile reading(args[1] ? args[1] : "(standard input)", text);
    ScriptLines lines(text);
    while (TextLine* line = lines.nextOrEnd()) {
        int number = readingLineNumber();
        const Step* step = stepNamed(line->words[0]);
        if (!step) return unknownStep(number, line->words[0]);
        StepLine stepLine{WordCursor(line->words, line->count, 1), number, line->count - 1, lines};
        std::fflush(stdout);
        if (int code = step->run(console, stepLine)) return code;
    }
    return 0;
}
