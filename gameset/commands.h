#pragma once
// Commands and conditions as the game set defines them. A command is what a player tells a
// selected unit to do: the pictures of its button, the cursor that shows what a right click would
// do, an action sequence run at once and an order handed to the unit. A condition is a named test
// that picks one of a command's cursors.

#include <memory>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "script/script.h"

struct COrder;
struct GameCursor;
class GEPicButton;
class ScriptLines;

struct CCondition {
    std::string name;
    std::unique_ptr<CValue> test;  // TEST; null until given
    std::string hint;              // HINT's text from the language file
    std::vector<std::unique_ptr<CValue>> hintValues;
};

// One CURSOR_AVAILABLE entry: the condition and the cursor shown while its test holds (null when
// the file does not exist).
struct AvailableCursor {
    int condition = -1;
    GameCursor* cursor = nullptr;
};

struct CCommand {
    std::string name;
    TextureHandle enabledImage = 0;
    TextureHandle depressedImage = 0;
    TextureHandle highlightedImage = 0;
    GameCursor* cursor = nullptr;
    std::vector<int> cursorConditions;  // equation indices
    std::vector<AvailableCursor> availableCursors;
    std::vector<int> iconConditions;    // equation indices
    const COrder* order = nullptr;      // USE_ORDER
    std::unique_ptr<ActionSequence> startSequence;
    GEPicButton* button = nullptr;      // made once the game set is loaded
    // The file names the block gave, for listings ("" for none).
    std::string enabledFile, depressedFile, highlightedFile, cursorFile;
    std::vector<std::string> availableCursorFiles;  // beside availableCursors
};

// The body of a COMMAND block, from the line after its header up to the first line that begins
// with END_ (read last). Pictures come from the texture cache; cursor files that do not exist are
// left out. Names that were never declared leave their line out with a warning.
void readCommand(ScriptLines& lines, CCommand& command);
// The body of a CONDITION block, up to the first line that begins with END_.
void readCondition(ScriptLines& lines, CCondition& condition);

// Whether the test of a condition (by index) is greater than 0 in the context; false for a
// condition that does not exist or has no test.
bool conditionHolds(int condition, const ScriptContext& context);
