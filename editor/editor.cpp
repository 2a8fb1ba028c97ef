/*
 * Owns the single EditorState, turns status messages into timed notices kept in frameState, and
 * resets each part of the editor when a level is loaded.
 */
#include "editor/editor.h"

#include "editor/actions.h"
#include "editor/city_creator.h"
#include "editor/object_creation.h"
#include "editor/prompts.h"
#include "editor/selection.h"
#include "editor/terrain_editor.h"
#include "platform/system.h"
#include "savegame/savegame.h"
#include "shell/frame_loop.h"

EditorState editor;

void showStatus(const std::string& text, uint32_t durationMs) {
    showNotice(text.c_str(), durationMs);
}

std::string statusText() {
    const TimedNotice& notice = frameState.notice;
    // A notice expires once its duration has passed: one set at 1000 ms with a 3000 ms duration
    // shows until the clock reads 3999.
    if (!notice.exists || platform::ticks() - notice.setAt >= notice.duration) return "";
    return notice.text;
}

void refreshSelectionText() {
    frameState.selectionSummary = selectionText();
}

void startEditorOnLoadedLevel() {
    // Starts from a default state, so every tool window closes and the tool returns to Default.
    editor = EditorState{};
    forgetTerrainTextureSelection();
    resetObjectCreation();
    resetCityCreator();
    editor.currentFile = levelFile.path;
    editorActions.clear();
    forgetWorldAtStart();
    closePrompt();
    refreshSelectionText();
}

bool levelStarted() {
    return levelFile.isSavegame;
}
