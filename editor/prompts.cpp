/*
 * Asks the user questions. Yes/no questions, notices and the blocking list choices go straight
 * through platform::ask. The list and text prompts instead live in one file-wide PromptWindow that
 * drawPromptWindow draws each frame until OK or Cancel, and then its stored callback runs. When
 * questions are answered from the queue, the open functions ask platform::ask at once and run the
 * action before they return. Only one prompt exists at a time: opening a prompt closes the
 * previous one without running its action.
 */
#include "editor/prompts.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "gameset/gameset.h"
#include "orders/command_runtime.h"
#include "platform/questions.h"
#include "world/world.h"

namespace {

enum class PromptMode { Closed, List, Text };

struct PromptWindow {
    // While the mode is Closed, every other field is ignored.
    PromptMode mode = PromptMode::Closed;
    // Set when a prompt opens and cleared after its first drawn frame; only then is the window
    // sized and centred, so the user can move it afterwards.
    bool justOpened = false;
    // Gives keyboard focus to the filter or the text field on the first frame alone.
    bool focusPending = false;
    std::string message;
    std::vector<std::string> entries;
    // An index into the full entries, not into the filtered view.
    int selected = 0;
    // The caller's string, written when a text prompt completes; it must stay valid while the
    // prompt is open.
    std::string* text = nullptr;
    // Room for kMaxPromptText bytes plus the terminator.
    char field[kMaxPromptText + 1] = {};
    ImGuiTextFilter filter;
    std::function<void(int)> listAction;
    std::function<void()> textAction;
};
PromptWindow prompt;

// 8-bit text of a name held in 16-bit code units: each unit cut to its low byte.
std::string lowBytes(const std::u16string& name) {
    std::string text;
    for (char16_t unit : name) text += char(uint8_t(unit));
    return text;
}

platform::Answer askList(const std::vector<std::string>& entries, const char* message, int preselected) {
    platform::Question question;
    question.kind = platform::QuestionKind::List;
    question.message = message ? message : kDefaultListMessage;
    question.entries = entries;
    question.preselected = preselected;
    return platform::ask(question);
}

int preselectedPlayer(size_t count) {
    // With 3 players the second entry (index 1) is preselected; with 0 or 1 player, index 0 is.
    return count > 1 ? 1 : 0;
}

}  // namespace

bool askYesNo(const char* text) {
    platform::Question question;
    question.kind = platform::QuestionKind::YesNo;
    question.message = text;
    question.caption = "orvale";
    return platform::ask(question).given;
}

void warn(const char* text) {
    platform::Question question;
    question.kind = platform::QuestionKind::Notice;
    question.message = text;
    question.caption = "orvale";
    platform::ask(question);
}

int chooseFromList(const std::vector<std::string>& entries, const char* message, int preselected) {
    platform::Answer answer = askList(entries, message, preselected);
    // A cancelled answer or an index outside the entries both give -1.
    if (!answer.given || answer.index < 0 || size_t(answer.index) >= entries.size()) return -1;
    return answer.index;
}

std::vector<GameObject*> levelPlayers() {
    std::vector<GameObject*> players;
    if (!world.level) return players;
    for (GameObject* child : world.level->children) {
        // The scan stops at the first child that is not a player, so only the leading run of
        // players is taken, and each player's position in the result equals its position among the
        // level's children.
        if (child->objectClass() != kPlayer) break;
        players.push_back(child);
    }
    return players;
}

std::vector<std::string> playerEntries(const std::vector<GameObject*>& players) {
    std::vector<std::string> entries;
    for (size_t i = 0; i < players.size(); ++i) {
        const GameObject* player = players[i];
        std::string name = player->name ? lowBytes(*player->name) : "(null)";
        char entry[600];
        // The number is the position in the list, not the id: the first player, named "Red" with
        // id 1001, gives "0: Red (obj. id 1001)".
        std::snprintf(entry, sizeof entry, "%u: %s (obj. id %u)", unsigned(i), name.c_str(), unsigned(player->id));
        entries.push_back(entry);
    }
    return entries;
}

GameObject* choosePlayer(const char* message) {
    std::vector<GameObject*> players = levelPlayers();
    int index = chooseFromList(playerEntries(players), message ? message : "Select a player.",
                               preselectedPlayer(players.size()));
    return index < 0 ? nullptr : players[size_t(index)];
}

int chooseClass(const char* message) {
    std::vector<std::string> entries;
    for (int objectClass = kFirstObjectClass; objectClass <= kLastObjectClass; ++objectClass)
        entries.push_back(objectClassName(objectClass));
    int index = chooseFromList(entries, message ? message : "Select an object class.", 0);
    // The classes are listed in order from kFirstObjectClass, so index 2 maps back to
    // kFirstObjectClass + 2.
    return index < 0 ? -1 : kFirstObjectClass + index;
}

int chooseCommand(const char* message, const std::vector<ObjectHandle>& objects) {
    std::vector<int> commands = offeredCommands(objects);
    std::vector<std::string> entries;
    // commands and entries stay parallel, so the chosen index maps straight back to its command;
    // .at throws std::out_of_range for a command the game set does not hold.
    for (int command : commands) entries.push_back(gameSet.commands.at(uint32_t(command)));
    int index = chooseFromList(entries, message ? message : "Select a command.", 0);
    return index < 0 ? -1 : commands[size_t(index)];
}

void listClients(std::vector<std::string>& entries) {
    // One entry is appended for each client state, in order, and entries is not cleared first.
    for (const auto& client : world.clientStates) {
        const GameObject* player = resolve(client->player);
        if (!player)
            entries.push_back("<PLAYER object removed>");
        else
            entries.push_back(player->name ? lowBytes(*player->name) : "");
    }
}

void openListPrompt(std::vector<std::string> entries, const char* message, int preselected,
                    std::function<void(int index)> action) {
    // Any earlier prompt is dropped here without running its action.
    closePrompt();
    if (platform::questionsAnsweredFromQueue()) {
        platform::Answer answer = askList(entries, message, preselected);
        // A cancelled answer or an out-of-range index runs nothing.
        if (answer.given && answer.index >= 0 && size_t(answer.index) < entries.size()) action(answer.index);
        return;
    }
    prompt.mode = PromptMode::List;
    prompt.justOpened = prompt.focusPending = true;
    prompt.message = message ? message : kDefaultListMessage;
    prompt.entries = std::move(entries);
    prompt.selected = preselected;
    prompt.filter.Clear();
    prompt.listAction = std::move(action);
}

void openTextPrompt(std::string* text, const char* message, std::function<void()> action) {
    closePrompt();
    if (platform::questionsAnsweredFromQueue()) {
        platform::Question question;
        question.kind = platform::QuestionKind::Text;
        question.message = message ? message : kDefaultTextMessage;
        question.text = *text;
        platform::Answer answer = platform::ask(question);
        if (!answer.given) return;
        *text = answer.text.substr(0, kMaxPromptText);
        action();
        return;
    }
    prompt.mode = PromptMode::Text;
    prompt.justOpened = prompt.focusPending = true;
    prompt.message = message ? message : kDefaultTextMessage;
    prompt.text = text;
    // snprintf cuts the caller's text to the field's size, so a longer string is shown shortened.
    std::snprintf(prompt.field, sizeof prompt.field, "%s", text->c_str());
    prompt.filter.Clear();
    prompt.textAction = std::move(action);
}

void promptDefinition(const char* message, std::function<void(CObjectDefinition& definition)> action) {
    std::vector<std::string> entries;
    for (const CObjectDefinition& definition : gameSet.definitions) {
        // A definition without a valid class or name still gets a "?" entry, so each list index
        // stays equal to its index in gameSet.definitions, which the lambda below depends on.
        bool named = definition.objectClass >= kFirstObjectClass && definition.objectClass <= kLastObjectClass &&
                     !definition.name.empty();
        entries.push_back(named ? std::string(objectClassName(definition.objectClass)) + " " + definition.name
                                : "?");
    }
    openListPrompt(std::move(entries), message ? message : "Select an object definition.", 0,
                   [action = std::move(action)](int index) { action(gameSet.definitions[size_t(index)]); });
}

void promptPlayer(const char* message, std::function<void(GameObject* player)> action) {
    std::vector<GameObject*> players = levelPlayers();
    int preselected = preselectedPlayer(players.size());
    openListPrompt(playerEntries(players), message ? message : "Select a player.", preselected,
                   [action = std::move(action)](int index) {
                       // The player at that position among the level's children, when it is still there.
                       if (!world.level || size_t(index) >= world.level->children.size()) return;
                       // This works because levelPlayers takes only the leading run of players, so
                       // list index i is child i.
                       action(world.level->children[size_t(index)]);
                   });
}

bool promptOpen() {
    return prompt.mode != PromptMode::Closed;
}

void closePrompt() {
    // The field, entries and selected are left in place; complete reads them after closing.
    prompt.mode = PromptMode::Closed;
    prompt.listAction = nullptr;
    prompt.textAction = nullptr;
    prompt.text = nullptr;
}

namespace {

// The list with its filter; a double click confirms.
bool drawPromptList() {
    bool confirmed = false;
    if (prompt.focusPending) ImGui::SetKeyboardFocusHere();
    prompt.filter.Draw("Filter (inc,-exc)");
    if (ImGui::BeginListBox("##ListBox", ImVec2(-FLT_MIN, 200.0f))) {
        for (size_t i = 0; i < prompt.entries.size(); ++i) {
            const char* entry = prompt.entries[i].c_str();
            // Entries that fail the filter are skipped but keep their original index in their ID
            // and in selected, so the action receives an index into the full list.
            if (!prompt.filter.PassFilter(entry)) continue;
            ImGui::PushID(int(i));
            if (ImGui::Selectable(entry, int(i) == prompt.selected)) prompt.selected = int(i);
            // A double click selects the entry and confirms it in the same frame.
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) {
                prompt.selected = int(i);
                confirmed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    return confirmed;
}

bool drawPromptText() {
    if (prompt.focusPending) ImGui::SetKeyboardFocusHere();
    // Returns true on Enter; AutoSelectAll selects the prefilled text when the field gains focus,
    // so typing replaces it.
    return ImGui::InputText("##InputText", prompt.field, sizeof prompt.field,
                            ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
}

void complete() {
    // Everything the action needs is copied out first, because closePrompt clears the actions and
    // the text pointer.
    PromptMode mode = prompt.mode;
    // The action may open the next prompt, which replaces this one: keep it alive while it runs.
    auto listAction = std::move(prompt.listAction);
    auto textAction = std::move(prompt.textAction);
    std::string* text = prompt.text;
    int selected = prompt.selected;
    // With no entries the preselected 0 is out of range, so no list action runs.
    bool listed = selected >= 0 && size_t(selected) < prompt.entries.size();
    closePrompt();
    if (mode == PromptMode::List && listed && listAction) listAction(selected);
    if (mode == PromptMode::Text && text && textAction) {
        *text = prompt.field;
        textAction();
    }
}

}  // namespace

void drawPromptWindow() {
    if (prompt.mode == PromptMode::Closed) return;
    if (prompt.justOpened) {
        ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowSize(ImVec2(400.0f, 0.0f));
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
    }
    bool open = true;
    // Dear ImGui needs End even when Begin returns false.
    if (!ImGui::Begin("Prompt##NDlgBox", &open, ImGuiWindowFlags_NoCollapse)) {
        ImGui::End();
        return;
    }
    // The window's close box sets open to false, which cancels like the Cancel button.
    bool closed = !open;
    // While a prompt is open its keys are its own: Esc cancels it rather than quitting.
    ImGui::CaptureKeyboardFromApp(true);
    ImGui::PushItemWidth(-FLT_MIN);
    ImGui::TextWrapped("%s", prompt.message.c_str());
    bool confirmed = prompt.mode == PromptMode::List ? drawPromptList() : drawPromptText();
    // Cleared after the list or field has been drawn once, so focus is not taken again on later
    // frames.
    prompt.focusPending = false;
    if (ImGui::Button("OK")) confirmed = true;
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) closed = true;
    ImGui::PopItemWidth();
    ImGui::End();
    prompt.justOpened = false;
    // Cancel wins when both happen in the same frame, so the action does not run.
    if (closed)
        closePrompt();
    else if (confirmed)
        complete();
}
