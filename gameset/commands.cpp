// COMMAND and CONDITION blocks, read in the loader's second pass into the definitions of their
// names.

#include "gameset/commands.h"

#include <cstring>

#include "files/filesystem.h"
#include "gameset/gameset_local.h"
#include "render/cursor.h"
#include "render/texture_cache.h"
#include "script/reading.h"
#include "text/fatal.h"
#include "text/language.h"
#include "text/problems.h"
#include "text/reading_position.h"

namespace {

const char* wordAt(const TextLine& line, int i) {
    return i < line.count ? line.words[i] : "";
}

// A name that was never declared: the line is left out, and the author told where.
int declaredOrLeftOut(const GrowStringList& names, const char* what, const char* name) {
    int index = findName(names, name);
    if (index >= 0) return index;
    std::string place = readingPlace();
    printTrace("WARNING: %s%sno %s \"%s\"; the line is left out.\n", place.c_str(), place.empty() ? "" : ": ", what,
               name);
    noteProblem("no %s \"%s\"; the line is left out", what, name);
    return -1;
}

// The cursor of a file when the file exists, else none.
GameCursor* cursorIfExists(const char* file) {
    return fileExists(file) ? LoadGameCursor(file) : nullptr;
}

// Button pictures are drawn at their own size, so they need no smaller levels.
TextureHandle buttonPicture(const char* file, std::string& keptName) {
    keptName = file;
    return GetTexture(file, 1);
}

void readCommandLine(CCommand& command, ScriptLines& lines) {
    TextLine& line = lines.line();
    const char* keyword = line.words[0];
    const char* first = wordAt(line, 1);
    if (std::strcmp(keyword, "BUTTON_ENABLED") == 0) {
        command.enabledImage = buttonPicture(first, command.enabledFile);
    } else if (std::strcmp(keyword, "BUTTON_DEPRESSED") == 0) {
        command.depressedImage = buttonPicture(first, command.depressedFile);
    } else if (std::strcmp(keyword, "BUTTON_HIGHLIGHTED") == 0) {
        command.highlightedImage = buttonPicture(first, command.highlightedFile);
    } else if (std::strcmp(keyword, "CURSOR") == 0) {
        if (GameCursor* cursor = cursorIfExists(first)) {
            command.cursor = cursor;
            command.cursorFile = first;
        }
    } else if (std::strcmp(keyword, "CURSOR_CONDITION") == 0) {
        int equation = declaredOrLeftOut(gameSet.equations, "equation", first);
        if (equation >= 0) command.cursorConditions.push_back(equation);
    } else if (std::strcmp(keyword, "CURSOR_AVAILABLE") == 0) {
        int condition = declaredOrLeftOut(gameSet.conditions, "condition", first);
        if (condition < 0) return;
        const char* file = wordAt(line, 2);
        command.availableCursors.push_back({condition, cursorIfExists(file)});
        command.availableCursorFiles.emplace_back(file);
    } else if (std::strcmp(keyword, "ICON_CONDITION") == 0) {
        int equation = declaredOrLeftOut(gameSet.equations, "equation", first);
        if (equation >= 0) command.iconConditions.push_back(equation);
    } else if (std::strcmp(keyword, "USE_ORDER") == 0) {
        int order = declaredOrLeftOut(gameSet.orders, "order", first);
        command.order = order >= 0 ? &gameSet.orderDefinitions[size_t(order)] : nullptr;
    } else if (std::strcmp(keyword, "START_SEQUENCE") == 0) {
        command.startSequence = std::make_unique<ActionSequence>(readActionBlock(lines));
    }
}

void readConditionLine(CCondition& condition, TextLine& line) {
    const char* keyword = line.words[0];
    if (equalsIgnoringCase(keyword, "TEST")) {
        WordCursor words(line.words, line.count, 1);
        condition.test = readValue(words);
    } else if (equalsIgnoringCase(keyword, "HINT")) {
        condition.hint = lookupText(wordAt(line, 1));
        condition.hintValues.clear();
        WordCursor words(line.words, line.count, 2);
        while (!words.atEnd()) {
            int before = words.position();
            condition.hintValues.push_back(readValue(words));
            if (words.position() == before) break;
        }
    }
}

// Empties a definition but for its name, then reads the lines of its body up to the first that
// begins with END_, or until readLine says the block has ended.
template <class Definition, class ReadLine>
void readBody(ScriptLines& lines, Definition& definition, ReadLine&& readLine) {
    std::string name = std::move(definition.name);
    definition = Definition{};
    definition.name = std::move(name);
    for (;;) {
        if (beginsWithEnd(lines.next()) || readLine()) return;
    }
}

}  // namespace

void readCommand(ScriptLines& lines, CCommand& command) {
    readBody(lines, command, [&] {
        readCommandLine(command, lines);
        // A start sequence without its own closing line ends at the command's, as the first pass
        // skipped the block.
        return lines.line().is("END_COMMAND");
    });
}

void readCondition(ScriptLines& lines, CCondition& condition) {
    readBody(lines, condition, [&] {
        readConditionLine(condition, lines.line());
        return false;
    });
}

bool conditionHolds(int condition, const ScriptContext& context) {
    if (condition < 0 || size_t(condition) >= gameSet.conditionDefinitions.size()) return false;
    CValue* test = gameSet.conditionDefinitions[size_t(condition)].test.get();
    return test && test->evaluate(context) > 0.0f;
}
