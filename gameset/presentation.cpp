// CAMERA_PATH, 3D_CLIP, GAME_TEXT_WINDOW and FOOTPRINT blocks, read in the loader's second pass
// into the records of their names.

#include "gameset/presentation.h"

#include <cstring>

#include "gameset/gameset_local.h"
#include "script/reading.h"
#include "text/language.h"
#include "text/tokenizer.h"

const char* const kGameTextWindowActions[kWindowActionCount] = {"CLOSE_WINDOW", "MOVE_PREVIOUS_PAGE",
                                                                "MOVE_NEXT_PAGE", "MOVE_FIRST_PAGE"};

namespace {

const char* wordAt(const TextLine& line, int i) {
    return i < line.count ? line.words[i] : "";
}

// The record a block fills: that of the first declaration of its name, or, for a block pass 0 did
// not declare (it lay inside a block pass 0 skipped further), one that nothing keeps.
template <class Record>
Record& slotOf(std::vector<Record>& slots, const GrowStringList& names, const BlockHeader& header, Record& scratch) {
    int index = findName(names, header.name());
    return index >= 0 ? slots[size_t(index)] : scratch;
}

// The lines of a body up to its first line that begins with END_, then on to the block's own
// closing line when that END_ line was another (pass 0 skipped the whole block to it).
template <class ReadLine>
const char* readToEndLine(const char* text, const char* closingLine, ReadLine&& readLine) {
    ScriptLines lines(text);
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) {
            if (std::strcmp(line.words[0], closingLine) == 0) return lines.position();
            return SkipToKeywordLine(lines.position(), closingLine);
        }
        readLine(lines);
    }
}

std::unique_ptr<ActionSequence> sequenceFrom(ScriptLines& lines) {
    return std::make_unique<ActionSequence>(readActionBlock(lines));
}

// ---- CAMERA_PATH ----

void readCameraPathLine(CCameraPath& path, ScriptLines& lines) {
    TextLine& line = lines.line();
    const char* keyword = line.words[0];
    if (std::strcmp(keyword, "INTERPOLATE_TO") == 0) {
        WordCursor words(line.words, line.count, 1);
        CCameraPathStep step;
        step.position = readPosition(words);
        step.duration = readValue(words);
        path.steps.push_back(std::move(step));
    } else if (std::strcmp(keyword, "START_AT_CURRENT_CAMERA_POSITION") == 0) {
        path.startAtCurrent = true;
    } else if (std::strcmp(keyword, "LOOP_CAMERA_PATH") == 0) {
        path.loop = true;
    } else if (std::strcmp(keyword, "POST_PLAY_SEQUENCE") == 0) {
        path.postPlaySequence = sequenceFrom(lines);
    }
}

// ---- GAME_TEXT_WINDOW ----

bool isLine(const TextLine& line, const char* word) {
    return equalsIgnoringCase(line.words[0], word);
}

// PAGE ... PAGE_END: the page's text is that of its last TEXT_BODY line.
void readPage(CGameTextWindow& window, ScriptLines& lines) {
    std::string& page = window.pages.emplace_back();
    for (;;) {
        TextLine& line = lines.next();
        if (isLine(line, "PAGE_END")) return;
        if (std::strcmp(line.words[0], "TEXT_BODY") == 0) page = lookupText(wordAt(line, 1));
    }
}

// BUTTON ... BUTTON_END.
void readButton(CGameTextWindow& window, ScriptLines& lines) {
    auto button = std::make_unique<CGameTextButton>();
    button->window = &window;
    for (;;) {
        TextLine& line = lines.next();
        if (isLine(line, "BUTTON_END")) break;
        const char* keyword = line.words[0];
        const char* argument = wordAt(line, 1);
        if (std::strcmp(keyword, "BOTTOMLEFT_X") == 0) button->bottomLeftX = parseInt(argument);
        else if (std::strcmp(keyword, "BOTTOMLEFT_Y") == 0) button->bottomLeftY = parseInt(argument);
        else if (std::strcmp(keyword, "PIXEL_WIDTH") == 0) button->pixelWidth = parseInt(argument);
        else if (std::strcmp(keyword, "PIXEL_HEIGHT") == 0) button->pixelHeight = parseInt(argument);
        else if (std::strcmp(keyword, "BUTTON_TEXT") == 0) button->text = lookupText(argument);
        else if (std::strcmp(keyword, "ON_CLICK_WINDOW_ACTION") == 0)
            button->windowAction = FindKeyword(kGameTextWindowActions, kWindowActionCount, argument);
        else if (std::strcmp(keyword, "ON_CLICK_SEQUENCE") == 0) button->onClickSequence = sequenceFrom(lines);
    }
    window.buttons.push_back(std::move(button));
}

void readGameTextWindowLine(CGameTextWindow& window, ScriptLines& lines) {
    TextLine& line = lines.line();
    const char* keyword = line.words[0];
    const char* argument = wordAt(line, 1);
    if (std::strcmp(keyword, "BOTTOMLEFT_X") == 0) window.bottomLeftX = parseFloat(argument);
    else if (std::strcmp(keyword, "BOTTOMLEFT_Y") == 0) window.bottomLeftY = parseFloat(argument);
    else if (std::strcmp(keyword, "PIXEL_WIDTH") == 0) window.pixelWidth = parseInt(argument);
    else if (std::strcmp(keyword, "FORCE_READ_ALL_PAGES") == 0) window.forceReadAllPages = parseInt(argument) != 0;
    else if (std::strcmp(keyword, "PUT_AT_BOTTOM_OF_SCREEN") == 0) window.putAtBottomOfScreen = true;
    else if (std::strcmp(keyword, "PAGE") == 0) readPage(window, lines);
    else if (std::strcmp(keyword, "BUTTON") == 0) readButton(window, lines);
}

}  // namespace

const char* readCameraPath(const char* text, const BlockHeader& header) {
    CCameraPath scratch;
    CCameraPath& path = slotOf(gameSet.cameraPathDefinitions, gameSet.cameraPaths, header, scratch);
    path.startAtCurrent = path.loop = false;
    path.steps.clear();
    path.postPlaySequence.reset();
    return readToEndLine(text, "END_CAMERA_PATH", [&](ScriptLines& lines) { readCameraPathLine(path, lines); });
}

const char* read3DClip(const char* text, const BlockHeader& header) {
    C3DClip scratch;
    C3DClip& clip = slotOf(gameSet.clipDefinitions, gameSet.clips, header, scratch);
    clip.postClipSequence.reset();
    return readToEndLine(text, "END_3D_CLIP", [&](ScriptLines& lines) {
        if (std::strcmp(lines.line().words[0], "POST_CLIP_SEQUENCE") == 0) clip.postClipSequence = sequenceFrom(lines);
    });
}

// A name declared twice is one window: a second block of the name adds its pages and buttons to
// the first's, after clearing the two flags.
const char* readGameTextWindow(const char* text, const BlockHeader& header) {
    CGameTextWindow scratch;
    CGameTextWindow& window = slotOf(gameSet.textWindowDefinitions, gameSet.textWindows, header, scratch);
    window.forceReadAllPages = window.putAtBottomOfScreen = false;
    ScriptLines lines(text);
    for (;;) {
        TextLine& line = lines.next();
        if (isLine(line, "GAME_TEXT_WINDOW_END")) return lines.position();
        readGameTextWindowLine(window, lines);
    }
}

// A footprint's body ends at its first line that begins with "END_"; pass 0 read its lines as
// top-level lines.
const char* readFootprint(const char* text, const BlockHeader& header) {
    CFootprint scratch;
    CFootprint& footprint = slotOf(gameSet.footprintDefinitions, gameSet.footprints, header, scratch);
    ScriptLines lines(text);
    for (;;) {
        TextLine& line = lines.next();
        if (beginsWithEnd(line)) return lines.position();
        if (std::strcmp(line.words[0], "ORIGIN") == 0) {
            footprint.origin[0] = parseFloat(wordAt(line, 1));
            footprint.origin[1] = parseFloat(wordAt(line, 2));
        }
    }
}
