// The "Level tree" and "Level information" windows and their edits.

#include "editor/level_windows.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "editor/object_rows.h"
#include "editor/selection.h"
#include "gameset/gameset.h"
#include "text/code_units.h"
#include "orders/game_time.h"
#include "savegame/savegame.h"
#include "world/world.h"

namespace {

// Cuts the text to at most most bytes. It returns false when the cut text already equals the
// stored one, so the edit reports no change. Example: a 300-byte map path with most 255 is stored
// as its first 255 bytes.
bool setText(std::string& to, const std::string& text, size_t most) {
    std::string cut = text.substr(0, most);
    if (to == cut) return false;
    to = std::move(cut);
    return true;
}

// An empty text becomes no name at all rather than an empty one. Because the optionals are
// compared, clearing a name that is already absent is no change.
bool setName(std::optional<std::u16string>& to, const std::string& utf8) {
    std::optional<std::u16string> name;
    if (!utf8.empty()) name = codeUnitsFromUtf8(utf8);
    if (to == name) return false;
    to = std::move(name);
    return true;
}

// An alias is usable only if the world holds a member list for it; the -1 "none" value always
// fails.
bool aliasDeclared(int alias) {
    return alias >= 0 && size_t(alias) < world.aliasMembers.size();
}

// A handle that no longer resolves counts as unselected.
bool isSelected(ObjectHandle handle) {
    const GameObject* player = resolve(handle);
    return player && (player->flags & kFlagSelected);
}

// Every edit of the human players list calls this first, so swaps and removals work on live
// players only.
void dropGoneHumanPlayers() {
    std::erase_if(world.humanPlayers, [](ObjectHandle player) { return !resolve(player); });
}

}  // namespace

void setLevelGameSet(const std::string& path, EditMerge merge) {
    // Each edit lambda returns whether it changed anything, and merge is passed through to
    // performEdit.
    performEdit("Game set", [&] { return setText(levelFile.gameSetPath, path, kMaxGameSetPath); }, merge);
}

void setLevelMap(const std::string& path, EditMerge merge) {
    performEdit("Map", [&] { return setText(levelFile.mapName, path, kMaxMapPath); }, merge);
}

void setLevelGameType(int gameType, EditMerge merge) {
    performEdit("Game type", [&] {
        // Clamping before the unsigned cast stores 0 for -5, where a plain cast would wrap to
        // 4294967291.
        uint32_t wanted = uint32_t(std::max(gameType, 0));
        if (world.gameType == wanted) return false;
        world.gameType = wanted;
        return true;
    }, merge);
}

void setCampaignName(const std::string& utf8, EditMerge merge) {
    performEdit("Campaign name", [&] { return setName(world.campaignName, utf8); }, merge);
}

void setServerName(const std::string& utf8, EditMerge merge) {
    performEdit("Server name", [&] { return setName(world.serverName, utf8); }, merge);
}

void setLockCount(int count, EditMerge merge) {
    performEdit("Lock count", [&] {
        // Negative counts become 0, in the same way as the game type.
        int32_t wanted = std::max(count, 0);
        if (timeManager.lockCount == wanted) return false;
        timeManager.lockCount = wanted;
        return true;
    }, merge);
}

void addSelectionToAlias(int alias) {
    // An undeclared alias returns before performEdit, so no step is started.
    if (!aliasDeclared(alias)) return;
    performEdit("Add selection to alias", [&] {
        bool added = false;
        // Objects already in the alias are skipped, so no object is added twice by this edit.
        for (GameObject* object : resolvedSelection())
            if (!isInAlias(object, alias)) {
                addToAlias(object, alias);
                added = true;
            }
        return added;
    });
}

void removeSelectionFromAlias(int alias) {
    if (!aliasDeclared(alias)) return;
    performEdit("Remove selection from alias", [&] {
        bool removed = false;
        for (GameObject* object : resolvedSelection())
            while (isInAlias(object, alias)) {
                removeFromAlias(object, alias);
                removed = true;
            }
        return removed;
    });
}

void clearAliasMembers(int alias) {
    if (!aliasDeclared(alias)) return;
    performEdit("Clear alias", [&] {
        // An alias that is already empty counts as no change.
        if (world.aliasMembers[size_t(alias)].empty()) return false;
        clearAlias(alias);
        return true;
    });
}

void selectAliasMembers(int alias, bool shift) {
    if (!aliasDeclared(alias)) return;
    // Only the selection changes here; nothing goes through performEdit.
    if (!shift) clearSelection();
    for (ObjectHandle member : world.aliasMembers[size_t(alias)]) selectObject(resolve(member));
    refreshSelectionText();
}

void setDiplomaticRelation(GameObject* a, GameObject* b, int status) {
    // Null players, a player paired with itself and statuses outside the game set's list are all
    // rejected before any step is started.
    if (!a || !b || a == b || status < 0 || uint32_t(status) >= gameSet.diplomaticStatuses.count) return;
    performEdit("Diplomatic relationship", [&] {
        if (getDiplomaticStatus(a, b) == status) return false;
        setDiplomaticStatus(a, b, status);
        return true;
    });
}

void moveSelectedHumanPlayers(bool up) {
    performEdit(up ? "Move players up" : "Move players down", [up] {
        dropGoneHumanPlayers();
        std::vector<ObjectHandle>& list = world.humanPlayers;
        // Walk from the side the players move to; a selected player with an unselected one anywhere
        // before it on that side swaps with its neighbour, so a block of selected players moves as one.
        if (!up) std::reverse(list.begin(), list.end());
        // Trace moving up through [P1, P2*, P3*], where * marks selected players. P1 sets
        // unselectedBefore. P2 swaps with P1, giving [P2, P1, P3]. P3 swaps with P1, giving [P2,
        // P3, P1]. The block rises as one, and a selected player already at the top stays put.
        bool unselectedBefore = false, moved = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!isSelected(list[i])) {
                unselectedBefore = true;
                continue;
            }
            if (!unselectedBefore) continue;
            // i is at least 1 here, because unselectedBefore is only set at an earlier index.
            std::swap(list[i], list[i - 1]);
            moved = true;
        }
        if (!up) std::reverse(list.begin(), list.end());
        return moved;
    });
}

void removeSelectedHumanPlayers() {
    performEdit("Remove players", [] {
        dropGoneHumanPlayers();
        // erase_if returns how many players it erased; any count above zero is a change.
        return std::erase_if(world.humanPlayers, isSelected) > 0;
    });
}

void addHumanPlayer(GameObject* player) {
    // Only objects of the player class are accepted.
    if (!player || player->objectClass() != kPlayer) return;
    performEdit("Add player", [player] {
        dropGoneHumanPlayers();
        world.humanPlayers.push_back(handleOf(player));
        return true;
    });
}

// ---- Level tree ----

namespace {

// Draws the object and, while its node is open, its children recursively. The ID comes from the
// object's slot rather than its row text, so it stays the same when the text changes.
void drawTreeNode(GameObject& object) {
    // A left click opens or closes the node; a right click toggles the object's selection.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (object.flags & kFlagSelected) flags |= ImGuiTreeNodeFlags_Selected;
    bool player = object.objectClass() == kPlayer;
    if (player) {
        PaletteColour colour = paletteColour(object.colourIndex);
        // Player rows use the player's palette colour, lightened by 0.3 per channel.
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(colour.r + 0.3f, colour.g + 0.3f, colour.b + 0.3f, 1.0f));
    }
    bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(uintptr_t(object.slot) + 1), flags, "%s",
                                  objectRowText(object).c_str());
    if (player) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) clickObjectRow(&object, ImGui::GetIO().KeyShift);
    // ImGui needs TreePop only for a node that TreeNodeEx reported open, so a closed node returns
    // first.
    if (!open) return;
    for (GameObject* child : object.children) drawTreeNode(*child);
    ImGui::TreePop();
}

}  // namespace

void drawLevelTreeWindow() {
    if (!editor.levelTree) return;
    // Position and size apply only the first time the window appears; after that ImGui keeps the
    // user's layout.
    ImGui::SetNextWindowPos(ImVec2(130, 103), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(375, 243), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Level tree", &editor.levelTree) && world.level) drawTreeNode(*world.level);
    // End is called whatever Begin returned, as ImGui requires.
    ImGui::End();
}

// ---- Level information ----

namespace {

// Successive changes to a field merge into one step; endStepOnRelease ends that step when the
// field is released.
constexpr EditMerge kTyping = EditMerge::WithTheSameStep;

// Kept across frames: the alias chosen in the combo and the player chosen as A, held as a handle.
struct LevelInformationState {
    int alias = -1;
    ObjectHandle playerA;
};
LevelInformationState state;

void endStepOnRelease() {
    // IsItemDeactivated looks at the last item drawn, so this call must come right after its
    // field.
    if (ImGui::IsItemDeactivated()) editorActions.endJoining();
}

// A labelled text field over a copy of the value; returns the edited text when it changed.
bool textField(const char* label, const std::string& value, size_t most, std::string* edited) {
    // The buffer is one byte longer than most and filled with zeros, so the text strncpy cuts at
    // most bytes always ends in a terminator.
    std::vector<char> buffer(most + 1, '\0');
    std::strncpy(buffer.data(), value.c_str(), most);
    ImGui::Text("%s", label);
    ImGui::SameLine();
    // The label becomes part of the ID, so the "##text" inputs of different fields do not clash.
    ImGui::PushID(label);
    bool changed = ImGui::InputText("##text", buffer.data(), buffer.size());
    ImGui::PopID();
    if (changed) *edited = buffer.data();
    return changed;
}

std::string nameText(const std::optional<std::u16string>& name) {
    return name ? utf8FromCodeUnits(*name) : std::string();
}

void propertiesSection() {
    if (!ImGui::CollapsingHeader("Properties")) return;
    ImGui::TextWrapped("Changes on these values only take effect after saving and reopening the savegame!");
    std::string edited;
    if (textField("Game set:", levelFile.gameSetPath, kMaxGameSetPath, &edited)) setLevelGameSet(edited, kTyping);
    endStepOnRelease();
    if (textField("Map:", levelFile.mapName, kMaxMapPath, &edited)) setLevelMap(edited, kTyping);
    endStepOnRelease();
    // world.gameType is unsigned; values above INT32_MAX are shown as INT32_MAX in the int field.
    int gameType = int(std::min<uint32_t>(world.gameType, INT32_MAX));
    ImGui::Text("Game type:");
    ImGui::SameLine();
    if (ImGui::InputInt("##gametype", &gameType)) setLevelGameType(gameType, kTyping);
    endStepOnRelease();
    if (textField("Campaign name:", nameText(world.campaignName), 511, &edited)) setCampaignName(edited, kTyping);
    endStepOnRelease();
    if (textField("Server name:", nameText(world.serverName), 511, &edited)) setServerName(edited, kTyping);
    endStepOnRelease();
}

void timeSection() {
    if (!ImGui::CollapsingHeader("Time")) return;
    // The three times are shown read-only; only the lock count can be edited.
    ImGui::Text("Current time: %.3f", double(timeManager.currentTime));
    ImGui::Text("Previous time: %.3f", double(timeManager.previousTime));
    ImGui::Text("Elapsed time: %.3f", double(timeManager.elapsedTime));
    int lockCount = timeManager.lockCount;
    ImGui::Text("Lock count:");
    ImGui::SameLine();
    if (ImGui::InputInt("##lockcount", &lockCount)) setLockCount(lockCount, kTyping);
    endStepOnRelease();
}

void aliasSection() {
    if (!ImGui::CollapsingHeader("Alias")) return;
    int& alias = state.alias;
    // A stored alias that is no longer declared falls back to "none".
    if (!aliasDeclared(alias)) alias = -1;
    ImGui::Text("Category:");
    ImGui::SameLine();
    if (ImGui::BeginCombo("##alias", alias >= 0 ? gameSet.aliases.at(uint32_t(alias)) : "")) {
        // The combo lists only aliases that are named in the game set and also have a member list
        // in the world.
        for (uint32_t each = 0; each < gameSet.aliases.count && each < world.aliasMembers.size(); ++each)
            if (ImGui::Selectable(gameSet.aliases.at(each), int(each) == alias)) alias = int(each);
        ImGui::EndCombo();
    }
    if (alias < 0) {
        ImGui::TextWrapped("Select an alias category in the combobox above.");
        return;
    }
    if (ImGui::SmallButton("Add sel.")) addSelectionToAlias(alias);
    ImGui::SameLine();
    if (ImGui::SmallButton("Remove sel.")) removeSelectionFromAlias(alias);
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear")) clearAliasMembers(alias);
    ImGui::SameLine();
    if (ImGui::SmallButton("Select all")) selectAliasMembers(alias, ImGui::GetIO().KeyShift);
    if (!ImGui::BeginListBox("##members", ImVec2(-1.0f, 100.0f))) return;
    // A copy: a click changes the selection, and the list must not move under the loop.
    std::vector<ObjectHandle> members = world.aliasMembers[size_t(alias)];
    for (ObjectHandle member : members)
        if (GameObject* object = resolve(member)) drawObjectRow(*object);
    ImGui::EndListBox();
}

void diplomacySection() {
    if (!ImGui::CollapsingHeader("Diplomatic relationships")) return;
    // A player A that is gone resolves to null, and the rows then show no status combos.
    GameObject* playerA = resolve(state.playerA);
    ImGui::Text("Player A:");
    ImGui::SameLine();
    if (GameObject* chosen = playerCombo("##playerA", playerA)) {
        state.playerA = handleOf(chosen);
        playerA = chosen;
    }
    if (!ImGui::BeginTable("diplomacy", 2, ImGuiTableFlags_Borders)) return;
    ImGui::TableSetupColumn("Player B");
    ImGui::TableSetupColumn("Relation A<->B");
    ImGui::TableHeadersRow();
    for (GameObject* playerB : playerObjects()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        drawPlayerRow(*playerB);
        ImGui::TableNextColumn();
        // Rows with no player A, or where B is A, leave the relation cell empty.
        if (!playerA || playerA == playerB) continue;
        int status = getDiplomaticStatus(playerA, playerB);
        // A status outside the game set's list shows as an empty combo label.
        const char* name = status >= 0 && uint32_t(status) < gameSet.diplomaticStatuses.count
                               ? gameSet.diplomaticStatuses.at(uint32_t(status))
                               : "";
        // The slot scopes each row's "##status" combo, so the rows do not share an ID.
        ImGui::PushID(playerB->slot);
        ImGui::SetNextItemWidth(-1.0f);
        if (ImGui::BeginCombo("##status", name)) {
            for (uint32_t each = 0; each < gameSet.diplomaticStatuses.count; ++each)
                if (ImGui::Selectable(gameSet.diplomaticStatuses.at(each), int(each) == status))
                    setDiplomaticRelation(playerA, playerB, int(each));
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void humanPlayersSection() {
    if (!ImGui::CollapsingHeader("Human players list")) return;
    // Gone players are dropped before drawing, so the numbering and the count cover live players
    // only.
    dropGoneHumanPlayers();
    if (ImGui::SmallButton("Move up")) moveSelectedHumanPlayers(true);
    ImGui::SameLine();
    if (ImGui::SmallButton("Move down")) moveSelectedHumanPlayers(false);
    ImGui::SameLine();
    if (ImGui::SmallButton("Remove")) removeSelectedHumanPlayers();
    ImGui::Text("Add:");
    ImGui::SameLine();
    if (GameObject* chosen = playerCombo("##add", nullptr)) addHumanPlayer(chosen);
    std::vector<ObjectHandle> players = world.humanPlayers;
    if (ImGui::BeginListBox("##humans", ImVec2(-1.0f, 100.0f))) {
        unsigned number = 0;
        for (ObjectHandle handle : players) {
            GameObject* player = resolve(handle);
            if (!player) continue;
            ImGui::PushID(int(number));
            // Numbers start at 1 and advance only for players that resolve.
            ImGui::Text("%u.", ++number);
            ImGui::SameLine();
            drawPlayerRow(*player);
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    ImGui::Text("Number of players: %u", unsigned(players.size()));
}

}  // namespace

void drawLevelInformationWindow() {
    if (!editor.levelInformation) return;
    ImGui::SetNextWindowPos(ImVec2(183, 219), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(265, 185), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Level information", &editor.levelInformation)) {
        // Each section returns early while its header is collapsed, so only open sections draw
        // their contents.
        propertiesSection();
        timeSection();
        aliasSection();
        diplomacySection();
        humanPlayersSection();
    }
    ImGui::End();
}
