// The "Object information" window and its edits.

#include "editor/object_information.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "editor/object_rows.h"
#include "editor/selection.h"
#include "gameset/gameset.h"
#include "text/code_units.h"
#include "gameset/order_definitions.h"
#include "shell/frame_loop.h"
#include "world/world.h"

namespace {

// Names are cut to this many UTF-8 bytes; nameField's buffer is one byte larger for the
// terminator.
constexpr size_t kMaxNameBytes = 511;

// Runs an edit of one object as a step; nothing when the object is gone.
template <class Edit>
void editObject(const char* name, GameObject* object, EditMerge merge, Edit&& edit) {
    if (!object) return;
    // The step's result is what edit returns: true when it changed something, false when the
    // object was already as wanted.
    performEdit(name, [&] { return edit(*object); }, merge);
}

bool sameFloats(const float* a, const float* b, int count) {
    // An exact comparison: any float that differs, even slightly, counts as a change.
    return std::equal(a, a + count, b);
}

bool setFloats(float* to, const float* from, int count) {
    // Writes only when the values differ and reports whether it wrote, which the setters pass on
    // as the step's result.
    if (sameFloats(to, from, count)) return false;
    std::copy(from, from + count, to);
    return true;
}

std::vector<GameObject*> otherSelectedObjects(const GameObject* object) {
    std::vector<GameObject*> others = resolvedSelection();
    // Every occurrence of the object itself is erased, so copying never targets its own source.
    std::erase(others, object);
    return others;
}

}  // namespace

bool offersPlayerChoice(const GameObject& object) {
    // Excludes the level itself and objects directly under the level, and requires the object's
    // player handle to resolve.
    return &object != world.level && object.parent && object.parent != world.level && resolve(object.player);
}

bool hasNameField(const GameObject& object) {
    int objectClass = object.objectClass();
    // Only the level, players and terrain zones get a name field.
    return objectClass == kLevel || objectClass == kPlayer || objectClass == kTerrainZone;
}

void changeObjectType(GameObject* object, CObjectDefinition& definition) {
    editObject("Change type", object, EditMerge::Never, [&](GameObject& o) {
        convertObject(&o, definition);
        return true;
    });
}

void giveObjectToPlayer(GameObject* object, GameObject* player) {
    // The target must be a player object and the object must offer a player choice; otherwise no
    // step is made.
    if (!object || !player || player->objectClass() != kPlayer || !offersPlayerChoice(*object)) return;
    editObject("Give to player", object, EditMerge::Never, [&](GameObject& o) {
        // The player it has already: nothing moves (the combo lists the current player too).
        if (resolve(o.player) == player) return false;
        reparentObject(&o, player);
        // A success is reported only when the reparent really left the object under the chosen
        // player.
        return o.parent == player;
    });
}

void setObjectName(GameObject* object, const std::string& utf8, EditMerge merge) {
    // Cut in bytes before the conversion to UTF-16.
    std::string text = utf8.substr(0, kMaxNameBytes);
    editObject("Name", object, merge, [&](GameObject& o) {
        std::u16string name = codeUnitsFromUtf8(text);
        // An object without a name always gets one, even an empty one; an equal name is no change.
        if (o.name && *o.name == name) return false;
        o.name = std::move(name);
        return true;
    });
}

void setPlayerColour(GameObject* player, int colourIndex) {
    // Only palette indices 0 to kPaletteColours - 1 are accepted.
    if (!player || player->objectClass() != kPlayer || colourIndex < 0 || colourIndex >= kPaletteColours) return;
    editObject("Color", player, EditMerge::Never, [&](GameObject& o) {
        bool changed = false;
        // The colour goes to the player's whole tree; the step counts as a change if any object in
        // it had another colour.
        forEachInTree(o, [&](GameObject& each) {
            changed |= each.colourIndex != colourIndex;
            each.colourIndex = colourIndex;
        });
        return changed;
    });
}

void setStartCamera(GameObject* player, const float position[3], const float angles[2], EditMerge merge) {
    editObject("Start camera", player, merge, [&](GameObject& o) {
        // Roll is always written as 0.
        float orientation[3] = {angles[0], angles[1], 0.0f};
        // Computed in its own statement so both setFloats calls run; in a single || expression the
        // orientation would be skipped whenever the position had changed.
        bool moved = setFloats(o.startCameraPosition, position, 3);
        return setFloats(o.startCameraOrientation, orientation, 3) || moved;
    });
}

void setObjectPosition(GameObject* object, TransformMode mode, const float position[3], EditMerge merge) {
    editObject("Position", object, merge, [&](GameObject& o) {
        float* at = o.placement.position;
        // Basic takes x and z from the input and keeps the current height.
        float wanted[3] = {position[0], mode == TransformMode::Basic ? at[1] : position[1], position[2]};
        // Kept to compare against the position after the terrain fit, which may move the object
        // further.
        float before[3] = {at[0], at[1], at[2]};
        std::copy(wanted, wanted + 3, at);
        // The terrain fit's third argument is true only in Basic mode.
        followTerrain(&o, false, mode == TransformMode::Basic);
        // A change counts when the final position differs from the old one, whether the input or
        // the terrain fit moved it.
        return !sameFloats(before, at, 3);
    });
}

void setObjectOrientation(GameObject* object, TransformMode mode, const float angles[3], EditMerge merge) {
    editObject("Orientation", object, merge, [&](GameObject& o) {
        // Basic writes only the yaw, orientation[1].
        if (mode == TransformMode::Basic) return setFloats(&o.placement.orientation[1], &angles[1], 1);
        return setFloats(o.placement.orientation, angles, 3);
    });
}

void setObjectScale(GameObject* object, TransformMode mode, const float scale[3], EditMerge merge) {
    editObject("Scale", object, merge, [&](GameObject& o) {
        // Basic spreads the first component over all three axes: {2, 5, 7} becomes {2, 2, 2}.
        float even[3] = {scale[0], scale[0], scale[0]};
        return setFloats(o.scale, mode == TransformMode::Basic ? even : scale, 3);
    });
}

void copyOrientationToSelection(GameObject* object) {
    editObject("Copy orientation", object, EditMerge::Never, [](GameObject& o) {
        bool changed = false;
        // The step runs on the source object but writes the other selected objects; it is a change
        // if any one of them differed.
        for (GameObject* other : otherSelectedObjects(&o)) changed |= setFloats(other->placement.orientation, o.placement.orientation, 3);
        return changed;
    });
}

void copyScaleToSelection(GameObject* object) {
    editObject("Copy scale", object, EditMerge::Never, [](GameObject& o) {
        bool changed = false;
        for (GameObject* other : otherSelectedObjects(&o)) changed |= setFloats(other->scale, o.scale, 3);
        return changed;
    });
}

void setObjectSubtype(GameObject* object, int subtype) {
    // The range is the definition's declaredSubtypes, which is what the Subtype combo lists.
    if (!object || subtype < 0 || size_t(subtype) >= object->definition->declaredSubtypes.size()) return;
    editObject("Subtype", object, EditMerge::Never, [&](GameObject& o) {
        if (o.subtype == subtype) return false;
        o.subtype = subtype;
        return true;
    });
}

void setObjectAppearance(GameObject* object, int appearance) {
    // The range is the game set's appearance tags.
    if (!object || appearance < 0 || uint32_t(appearance) >= gameSet.appearanceTags.count) return;
    editObject("Appearance", object, EditMerge::Never, [&](GameObject& o) {
        if (o.appearance == appearance) return false;
        o.appearance = appearance;
        return true;
    });
}

bool subtypeHasAppearance(const CObjectDefinition& definition, int subtype, int appearance) {
    if (subtype < 0 || size_t(subtype) >= definition.subtypes.size()) return false;
    const std::vector<Appearance>& appearances = definition.subtypes[size_t(subtype)].appearances;
    if (appearance < 0 || size_t(appearance) >= appearances.size()) return false;
    const Appearance& looks = appearances[size_t(appearance)];
    // An appearance counts only if it has a default model or at least one filled slot; an entry
    // with neither is left out of the combo.
    return looks.defaultModel ||
           std::any_of(looks.slots.begin(), looks.slots.end(), [](const auto& slot) { return slot.has_value(); });
}

void setObjectItem(GameObject* object, int item, float value, EditMerge merge) {
    if (!object || item < 0 || uint32_t(item) >= gameSet.items.count) return;
    editObject("Item value", object, merge, [&](GameObject& o) {
        auto own = std::find_if(o.items.begin(), o.items.end(), [item](const auto& entry) { return entry.first == item; });
        // Only an entry of the object's own with the same value is no change; an item without its
        // own entry is always set, even to the value getItem already shows.
        if (own != o.items.end() && own->second == value) return false;
        setItem(&o, item, value);
        return true;
    });
}

void setObjectFlag(GameObject* object, uint32_t flag, bool on) {
    editObject("Flags", object, EditMerge::Never, [&](GameObject& o) {
        // The flag may hold several bits; all of them are set or cleared together.
        uint32_t flags = on ? o.flags | flag : o.flags & ~flag;
        if (flags == o.flags) return false;
        o.flags = flags;
        return true;
    });
}

void setDisableCount(GameObject* object, int count, EditMerge merge) {
    editObject("Disable count", object, merge, [&](GameObject& o) {
        // Negative counts become 0: -3 is stored as 0.
        int32_t wanted = std::max(count, 0);
        if (o.disableCount == wanted) return false;
        o.disableCount = wanted;
        return true;
    });
}

void addObjectReaction(GameObject* object, int reaction) {
    // Indices outside the game set's reactions make no step.
    if (reaction < 0 || uint32_t(reaction) >= gameSet.reactions.count) return;
    editObject("Add reaction", object, EditMerge::Never, [&](GameObject& o) {
        size_t before = o.individualReactions.size();
        addIndividualReaction(&o, reaction);
        // Success is judged by the list's size, so a call that leaves the list as long as before
        // counts as no change.
        return o.individualReactions.size() != before;
    });
}

void removeObjectReaction(GameObject* object, int reaction) {
    editObject("Remove reaction", object, EditMerge::Never, [&](GameObject& o) {
        size_t before = o.individualReactions.size();
        removeIndividualReaction(&o, reaction);
        return o.individualReactions.size() != before;
    });
}

// ---- The window ----

namespace {

// What the window remembers between frames.
struct ObjectInformationState {
    // Basic or Advanced; chooses which fields the Transform section shows and how its setters
    // apply them.
    TransformMode transform = TransformMode::Basic;
    // Displayed lists the definition's items, Modified the object's own entries, All every item of
    // the game set.
    enum ItemList { Displayed, Modified, All } itemList = Displayed;
    ImGuiTextFilter typeFilter;
    ImGuiTextFilter itemFilter;
    ImGuiTextFilter reactionFilter;
    // The reaction the Remove button acts on; -1 when none is highlighted.
    int highlightedReaction = -1;  // a reaction index
    // Index into the game set's associate categories; -1 when none is chosen.
    int associationCategory = -1;
};
ObjectInformationState state;

// Edits made with this merge join the current step until endJoining closes it, so one drag gives
// one undo step.
constexpr EditMerge kDrag = EditMerge::WithTheSameStep;

// A drag or a typed field is one step from press to release.
void endStepOnRelease() {
    // IsItemDeactivated refers to the last widget submitted, so this must follow the widget
    // directly.
    if (ImGui::IsItemDeactivated()) editorActions.endJoining();
}

// A small "->" button that toggles another object's selection.
void selectButton(const char* id, GameObject* other, const char* tooltip) {
    ImGui::PushID(id);
    // A click with a null object does nothing; otherwise it toggles that object's selection.
    if (ImGui::SmallButton("->") && other) {
        if (other->flags & kFlagSelected)
            deselectObject(other);
        else
            selectObject(other);
        refreshSelectionText();
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    ImGui::PopID();
}

std::string definitionText(const CObjectDefinition& definition) {
    const char* className = objectClassName(definition.objectClass);
    // The same text as definitionEntry, built without a fixed buffer.
    return std::string(className ? className : "?") + " \"" + definition.name + "\"";
}

void changeTypePopup(GameObject& object) {
    if (ImGui::SmallButton("Change type")) ImGui::OpenPopup("##changetype");
    if (!ImGui::BeginPopup("##changetype")) return;
    state.typeFilter.Draw("Filter (inc,-exc)");
    std::vector<std::pair<std::string, CObjectDefinition*>> rows;
    for (CObjectDefinition& definition : gameSet.definitions) rows.emplace_back(definitionText(definition), &definition);
    // Sorted case-sensitively, unlike the creation window's list.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ImGui::BeginChild("types", ImVec2(300, 250));
    for (const auto& [text, definition] : rows) {
        if (!state.typeFilter.PassFilter(text.c_str())) continue;
        // Choosing the current type still makes a "Change type" step.
        if (ImGui::Selectable(text.c_str(), definition == object.definition)) {
            changeObjectType(&object, *definition);
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndChild();
    ImGui::EndPopup();
}

void playerAndParent(GameObject& object) {
    if (offersPlayerChoice(object)) {
        GameObject* player = resolve(object.player);
        ImGui::Text("Player:");
        ImGui::SameLine();
        selectButton("player", player, "Select player object");
        ImGui::SameLine();
        // The chosen player goes through giveObjectToPlayer, which makes no change when it is the
        // current player.
        if (GameObject* chosen = playerCombo("##player", player)) giveObjectToPlayer(&object, chosen);
    }
    // The level and objects without a parent show no parent row.
    if (&object != world.level && object.parent) {
        ImGui::Text("Parent:");
        ImGui::SameLine();
        selectButton("parent", object.parent, "Select parent object");
        ImGui::SameLine();
        const GameObject& parent = *object.parent;
        ImGui::Text("ID %i: %s \"%s\"", int(parent.id), objectClassName(parent.objectClass()), parent.definition->name.c_str());
    }
}

void nameField(GameObject& object) {
    if (!hasNameField(object)) return;
    char buffer[kMaxNameBytes + 1] = {};
    std::string name = nameAsUtf8(object);
    // The buffer starts zeroed and strncpy copies at most kMaxNameBytes, so the last byte always
    // stays a terminator.
    std::strncpy(buffer, name.c_str(), kMaxNameBytes);
    ImGui::Text("Name:");
    ImGui::SameLine();
    // Each typed character joins one step until the field loses focus.
    if (ImGui::InputText("##name", buffer, sizeof buffer)) setObjectName(&object, buffer, kDrag);
    endStepOnRelease();
}

void colourAndStartCamera(GameObject& player) {
    if (player.objectClass() != kPlayer) return;
    ImGui::Text("Color:");
    ImGui::SameLine();
    bool open = false;
    PaletteColour colour = paletteColour(player.colourIndex);
    open |= ImGui::ColorButton("##colour", ImVec4(colour.r, colour.g, colour.b, colour.a));
    ImGui::SameLine();
    open |= ImGui::ArrowButton("##colours", ImGuiDir_Down);
    // Either the colour swatch or the arrow opens the palette.
    if (open) ImGui::OpenPopup("Colors");
    if (ImGui::BeginPopup("Colors")) {
        for (int index = 0; index < kPaletteColours; ++index) {
            PaletteColour each = paletteColour(index);
            ImGui::PushID(index);
            if (ImGui::ColorButton("##palette", ImVec4(each.r, each.g, each.b, each.a), 0, ImVec2(24, 24))) {
                setPlayerColour(&player, index);
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
            // SameLine after each even index gives two swatches per row: 0 and 1, then 2 and 3.
            if (index % 2 == 0) ImGui::SameLine();
        }
        ImGui::EndPopup();
    }
    if (!ImGui::CollapsingHeader("Start camera")) return;
    float position[3];
    // Only pitch and yaw are edited; roll is written as 0 by setStartCamera.
    float angles[2] = {player.startCameraOrientation[0], player.startCameraOrientation[1]};
    std::copy(player.startCameraPosition, player.startCameraPosition + 3, position);
    if (ImGui::DragFloat3("Position##camera", position, 0.1f, 0.0f, 0.0f, "%.3f"))
        setStartCamera(&player, position, angles, kDrag);
    endStepOnRelease();
    // Pitch and yaw in radians.
    if (ImGui::DragFloat2("Orientation##camera", angles, 0.01f, 0.0f, 0.0f, "%.3f"))
        setStartCamera(&player, position, angles, kDrag);
    endStepOnRelease();
    CameraPose& camera = controlledCamera();
    if (ImGui::Button("Set")) {
        float here[3] = {camera.x, camera.y, camera.z};
        float looking[2] = {camera.pitch, camera.yaw};
        // One step taking the controlled camera's current position, pitch and yaw.
        setStartCamera(&player, here, looking);
    }
    ImGui::SameLine();
    if (ImGui::Button("Go to")) {
        // Go to moves the camera to the values shown this frame, including a drag just made,
        // without an edit step.
        camera.x = position[0];
        camera.y = position[1];
        camera.z = position[2];
        camera.pitch = angles[0];
        camera.yaw = angles[1];
    }
}

void transformSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Transform")) return;
    if (ImGui::RadioButton("Basic", state.transform == TransformMode::Basic)) state.transform = TransformMode::Basic;
    ImGui::SameLine();
    if (ImGui::RadioButton("Advanced", state.transform == TransformMode::Advanced)) state.transform = TransformMode::Advanced;
    // Read after the radio buttons, so a switch applies in the same frame.
    TransformMode mode = state.transform;
    float position[3], angles[3], scale[3];
    std::copy(object.placement.position, object.placement.position + 3, position);
    std::copy(object.placement.orientation, object.placement.orientation + 3, angles);
    std::copy(object.scale, object.scale + 3, scale);
    if (mode == TransformMode::Advanced) {
        if (ImGui::DragFloat3("Position", position, 0.1f, 0.0f, 0.0f, "%.3f")) setObjectPosition(&object, mode, position, kDrag);
        endStepOnRelease();
        if (ImGui::DragFloat3("Orientation", angles, 0.01f, 0.0f, 0.0f, "%.3f")) setObjectOrientation(&object, mode, angles, kDrag);
        endStepOnRelease();
        if (ImGui::DragFloat3("Scale", scale, 0.01f, 0.0f, 0.0f, "%.3f")) setObjectScale(&object, mode, scale, kDrag);
        endStepOnRelease();
    } else {
        // Basic shows only x and z; the height passed on is the current one.
        float ground[2] = {position[0], position[2]};
        if (ImGui::DragFloat2("Position", ground, 0.1f, 0.0f, 0.0f, "%.3f")) {
            float wanted[3] = {ground[0], position[1], ground[1]};
            setObjectPosition(&object, mode, wanted, kDrag);
        }
        endStepOnRelease();
        // The slider shows the yaw between 0 and 360 degrees.
        float yaw = std::fmod(angles[1], 2.0f * 3.14159265358979f);
        // fmod keeps the sign, so -π/2 stays -π/2 and then becomes 3π/2, shown as 270 degrees.
        if (yaw < 0.0f) yaw += 2.0f * 3.14159265358979f;
        if (ImGui::SliderAngle("Orientation", &yaw, 0.0f, 360.0f)) {
            // The normalised yaw is what gets stored; in Basic mode only this component is
            // written.
            angles[1] = yaw;
            setObjectOrientation(&object, mode, angles, kDrag);
        }
        endStepOnRelease();
        // Only the first component is dragged; Basic mode copies it to all three axes.
        if (ImGui::DragFloat("Scale", &scale[0], 0.01f, 0.0f, 0.0f, "%.3f")) setObjectScale(&object, mode, scale, kDrag);
        endStepOnRelease();
    }
    ImGui::Text("Copy to all sel. objects:");
    if (ImGui::SmallButton("Orientation")) copyOrientationToSelection(&object);
    ImGui::SameLine();
    if (ImGui::SmallButton("Scale")) copyScaleToSelection(&object);
}

void appearanceSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Appearance")) return;
    const CObjectDefinition& definition = *object.definition;
    const std::vector<std::string>& subtypes = definition.declaredSubtypes;
    // A subtype outside the declared list shows an empty combo.
    const char* current = object.subtype >= 0 && size_t(object.subtype) < subtypes.size()
                              ? subtypes[size_t(object.subtype)].c_str()
                              : "";
    if (ImGui::BeginCombo("Subtype", current)) {
        for (size_t i = 0; i < subtypes.size(); ++i)
            if (ImGui::Selectable(subtypes[i].c_str(), int(i) == object.subtype)) setObjectSubtype(&object, int(i));
        ImGui::EndCombo();
    }
    // The cast turns a negative appearance into a large value, so it fails the check and shows
    // empty.
    const char* appearance = uint32_t(object.appearance) < gameSet.appearanceTags.count
                                 ? gameSet.appearanceTags.at(uint32_t(object.appearance))
                                 : "";
    if (ImGui::BeginCombo("Appearance", appearance)) {
        for (uint32_t tag = 0; tag < gameSet.appearanceTags.count; ++tag)
            if (subtypeHasAppearance(definition, object.subtype, int(tag)) &&
                ImGui::Selectable(gameSet.appearanceTags.at(tag), int(tag) == object.appearance))
                setObjectAppearance(&object, int(tag));
        ImGui::EndCombo();
    }
}

std::vector<int> listedItems(const GameObject& object) {
    std::vector<int> items;
    switch (state.itemList) {
        // Copied, so the loop below may skip entries without touching the definition.
        case ObjectInformationState::Displayed: items = object.definition->displayedItems; break;
        case ObjectInformationState::Modified:
            for (const auto& [item, value] : object.items) items.push_back(item);
            break;
        case ObjectInformationState::All:
            for (uint32_t item = 0; item < gameSet.items.count; ++item) items.push_back(int(item));
            break;
    }
    return items;
}

void itemsSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Items")) return;
    auto radio = [](const char* label, ObjectInformationState::ItemList list) {
        if (ImGui::RadioButton(label, state.itemList == list)) state.itemList = list;
    };
    radio("Displayed", ObjectInformationState::Displayed);
    ImGui::SameLine();
    radio("Modified", ObjectInformationState::Modified);
    ImGui::SameLine();
    radio("All", ObjectInformationState::All);
    state.itemFilter.Draw("Filter##items");
    if (!ImGui::BeginTable("items", 2, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) return;
    ImGui::TableSetupColumn("Item");
    ImGui::TableSetupColumn("Value");
    ImGui::TableHeadersRow();
    for (int item : listedItems(object)) {
        // Indices outside the game set's items are skipped, whichever list they came from.
        if (item < 0 || uint32_t(item) >= gameSet.items.count) continue;
        const char* name = gameSet.items.at(uint32_t(item));
        if (!state.itemFilter.PassFilter(name)) continue;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(name);
        ImGui::TableNextColumn();
        // Shows getItem's value, so items without an entry of their own still show a value.
        float value = getItem(&object, item);
        // The item index as ImGui ID gives each row's "##value" field its own identity.
        ImGui::PushID(item);
        ImGui::SetNextItemWidth(-1.0f);
        if (ImGui::InputFloat("##value", &value, 0.0f, 0.0f, "%.3f")) setObjectItem(&object, item, value, kDrag);
        endStepOnRelease();
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void flagCheckbox(GameObject& object, const char* label, uint32_t flag) {
    bool on = (object.flags & flag) != 0;
    if (ImGui::Checkbox(label, &on)) setObjectFlag(&object, flag, on);
}

void flagsSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Flags")) return;
    int count = object.disableCount;
    ImGui::Text("Disable count:");
    ImGui::SameLine();
    if (ImGui::InputInt("##disable", &count, 1, 100)) setDisableCount(&object, count, kDrag);
    endStepOnRelease();
    flagCheckbox(object, "Renderable", kFlagRenderable);
    flagCheckbox(object, "Selectable", kFlagSelectable);
    flagCheckbox(object, "Targetable", kFlagTargetable);
    // Red text for Terminated and the player-only flags, until PopStyleColor below.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.2f, 0.2f, 1.0f));
    flagCheckbox(object, "Terminated", kFlagTerminated);
    if (object.objectClass() == kPlayer) {
        // These three flags are offered for players only.
        flagCheckbox(object, "Player terminated", kFlagPlayerTerminated);
        flagCheckbox(object, "Reconnaissance", kFlagReconnaissance);
        flagCheckbox(object, "Fog of war", kFlagFogOfWar);
    }
    ImGui::PopStyleColor();
}

void ordersSection(const GameObject& object) {
    if (!ImGui::CollapsingHeader("Order configuration")) return;
    if (object.orderQueue.empty()) {
        ImGui::Text("No orders");
        return;
    }
    int number = 0;
    for (const OrderInstance& order : object.orderQueue) {
        // A running number as ID keeps two orders with the same text apart.
        ImGui::PushID(number++);
        bool open = ImGui::TreeNode("order", "%i: ORDER \"%s\"", int(order.orderId), order.order ? order.order->name.c_str() : "?");
        if (open) {
            for (size_t i = 0; i < order.tasks.size(); ++i) {
                const TaskInstance& task = order.tasks[i];
                // Leaf nodes with NoTreePushOnOpen need no TreePop; the task that is the order's
                // current one is drawn selected.
                ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
                if (int(i) == order.currentTask) flags |= ImGuiTreeNodeFlags_Selected;
                // The ID is i + 1 so that the first task's ID is not a null pointer.
                ImGui::TreeNodeEx(reinterpret_cast<void*>(i + 1), flags, "%i: TASK \"%s\"", int(task.taskId),
                                  task.task ? task.task->name.c_str() : "?");
            }
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void reactionsSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Individual reactions")) return;
    if (ImGui::Button("Add")) ImGui::OpenPopup("Add reaction");
    ImGui::SameLine();
    // Removes the highlighted reaction, then clears the highlight because that index may no longer
    // be listed.
    if (ImGui::Button("Remove") && state.highlightedReaction >= 0) {
        removeObjectReaction(&object, state.highlightedReaction);
        state.highlightedReaction = -1;
    }
    if (ImGui::BeginPopup("Add reaction")) {
        state.reactionFilter.Draw("Filter##reactions");
        ImGui::BeginChild("reactions", ImVec2(250, 200));
        for (uint32_t reaction = 0; reaction < gameSet.reactions.count; ++reaction) {
            const char* name = gameSet.reactions.at(reaction);
            if (!state.reactionFilter.PassFilter(name)) continue;
            if (ImGui::Selectable(name)) {
                addObjectReaction(&object, int(reaction));
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndChild();
        ImGui::EndPopup();
    }
    // The popup above is handled before this early return, so it works even when the list box is
    // not drawn.
    if (!ImGui::BeginListBox("##individual")) return;
    for (int reaction : object.individualReactions) {
        // Indices outside the game set's reactions are not listed.
        if (reaction < 0 || uint32_t(reaction) >= gameSet.reactions.count) continue;
        ImGui::PushID(reaction);
        if (ImGui::Selectable(gameSet.reactions.at(uint32_t(reaction)), reaction == state.highlightedReaction))
            state.highlightedReaction = reaction;
        ImGui::PopID();
    }
    ImGui::EndListBox();
}

void objectList(const char* id, const std::vector<GameObject*>& objects) {
    if (!ImGui::BeginListBox(id, ImVec2(-1.0f, 80.0f))) return;
    for (GameObject* each : objects) drawObjectRow(*each);
    ImGui::EndListBox();
}

void associationSection(GameObject& object) {
    if (!ImGui::CollapsingHeader("Association")) return;
    int& category = state.associationCategory;
    // A category beyond the current game set's count is dropped, e.g. after a game set with fewer
    // categories was loaded.
    if (category >= int(gameSet.associateCategories.count)) category = -1;
    ImGui::Text("Category:");
    ImGui::SameLine();
    if (ImGui::BeginCombo("##category", category >= 0 ? gameSet.associateCategories.at(uint32_t(category)) : "")) {
        for (uint32_t each = 0; each < gameSet.associateCategories.count; ++each)
            if (ImGui::Selectable(gameSet.associateCategories.at(each), int(each) == category)) category = int(each);
        ImGui::EndCombo();
    }
    if (category < 0) {
        ImGui::TextWrapped("Select an association category in the combobox above.");
        return;
    }
    ImGui::Text("Associates:");
    // The same category drives both lists: the object's associates first, then the objects
    // associating with it.
    objectList("##associates", associatesOf(&object, category));
    ImGui::Text("Associators:");
    objectList("##associators", associatorsOf(&object, category));
}

void objectFields(GameObject& object) {
    // The sections below are drawn in this order, which is the window's layout from top to bottom.
    ImGui::Text("ID %u", unsigned(object.id));
    ImGui::SameLine();
    changeTypePopup(object);
    const char* className = objectClassName(object.objectClass());
    ImGui::Text("Type: %s \"%s\"", className ? className : "?", object.definition->name.c_str());
    playerAndParent(object);
    nameField(object);
    colourAndStartCamera(object);
    transformSection(object);
    appearanceSection(object);
    itemsSection(object);
    flagsSection(object);
    ordersSection(object);
    reactionsSection(object);
    associationSection(object);
}

}  // namespace

void drawObjectInformationWindow() {
    if (!editor.objectInformation) return;
    ImGui::SetNextWindowPos(ImVec2(373, 21), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(263, 456), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Object information", &editor.objectInformation)) {
        ImGui::End();
        return;
    }
    if (world.editorSelection.empty()) {
        ImGui::Text("No object selected!");
    } else if (GameObject* object = resolve(world.editorSelection.front())) {
        // Each edit may restore the world from a snapshot: the object is looked up again per frame.
        objectFields(*object);
    } else {
        ImGui::Text("The first selection is invalid!");
    }
    ImGui::End();
}
