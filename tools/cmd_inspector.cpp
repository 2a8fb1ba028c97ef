// The console's steps for the inspector windows:
//   set ID FIELD VALUE...   one field of an object, FIELD as "Object information" labels it
//   level FIELD VALUE...    one field of "Level information"
// Each runs the window's own edit, so each change is one step that undo takes back.

#include <cmath>
#include <cstdlib>

#include "editor/level_windows.h"
#include "editor/object_information.h"
#include "gameset/gameset.h"
#include "text/growbuffer.h"
#include "tools/commands.h"
#include "tools/inspector_steps.h"
#include "world/world.h"

namespace {

// Degrees to radians, used only for a Basic orientation: a yaw of 90 becomes about 1.5708.
constexpr float kDegree = 3.14159265358979f / 180.0f;

using Words = std::vector<std::string>;

// Stores the message for the console and hands back the step's code. Callers use 2 when the words
// can't be read: a wrong count, an unparsable value or an unknown field. They use 1 when the words
// parse but name nothing that exists or fits the object.
int fail(std::string* error, int code, const std::string& why) {
    *error = why;
    return code;
}

// The word count must be exactly first + count, so extra words fail too. For example, "7 position
// 10 20" passes with first 2 and count 2 but fails with count 3. On failure, values may already be
// partly overwritten, which transformField relies on being harmless because it retries with a
// fresh count.
bool parseFloats(const Words& words, size_t first, size_t count, float* values) {
    if (words.size() != first + count) return false;
    for (size_t i = 0; i < count; ++i) {
        double value = 0.0;
        if (!parseReal(words[first + i].c_str(), &value)) return false;
        values[i] = float(value);
    }
    return true;
}

// True only means the word is a non-negative integer. Whether an object has that id is left to the
// caller, which must test *object for null.
bool parseObjectId(const std::string& word, GameObject** object) {
    int id = 0;
    if (!parseInt(word.c_str(), &id) || id < 0) return false;
    *object = findObjectById(uint32_t(id));
    return true;
}

// Accepts on/off in any case, or 1/0. Any other word returns false and leaves *on untouched.
bool parseOnOff(const std::string& word, bool* on) {
    if (equalsIgnoringCase(word, "on") || word == "1") *on = true;
    else if (equalsIgnoringCase(word, "off") || word == "0") *on = false;
    else return false;
    return true;
}

// The rest of the words joined by spaces (a name typed into a text field).
std::string joined(const Words& words, size_t first) {
    // For words {"map", "Big", "Hills"} and first 1 this gives "Big Hills". When first is at or
    // past the end, the result is empty.
    std::string text;
    for (size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

// Pairs the label the inspector shows with the flag bit that setObjectFlag changes.
struct FlagLabel {
    const char* label;
    uint32_t flag;
};
// Matched case-insensitively against words[2] in objectField. Because flags takes exactly two
// values, a label with spaces such as "Fog of war" must arrive there as a single word.
const FlagLabel kFlagLabels[] = {
    {"Renderable", kFlagRenderable},       {"Selectable", kFlagSelectable},
    {"Targetable", kFlagTargetable},       {"Terminated", kFlagTerminated},
    {"Player terminated", kFlagPlayerTerminated}, {"Reconnaissance", kFlagReconnaissance},
    {"Fog of war", kFlagFogOfWar},
};

// Gives the index of the first declared subtype whose name matches ignoring case, or -1 when none
// does.
int findSubtype(const CObjectDefinition& definition, const std::string& name) {
    for (size_t i = 0; i < definition.declaredSubtypes.size(); ++i)
        if (equalsIgnoringCase(definition.declaredSubtypes[i], name)) return int(i);
    return -1;
}

// Position, orientation and scale: one value (two for a position) is the Basic section, three the
// Advanced one. A Basic orientation is the yaw in degrees, as its slider shows it.
int transformField(GameObject* object, const std::string& field, const Words& words, std::string* error) {
    // Zeroed so that index 2 of a Basic orientation or scale, which no word fills, holds a known
    // value.
    float values[3] = {0.0f, 0.0f, 0.0f};
    bool position = equalsIgnoringCase(field, "position");
    size_t basicCount = position ? 2 : 1;
    // Advanced stays the mode unless the shorter Basic form below parses.
    TransformMode mode = TransformMode::Advanced;
    // Basic is tried first. "set 7 position 10 20" gives {10, 20, 0}, and the next line copies Z
    // to index 2, giving {10, 20, 20}. "set 7 orientation 90" keeps 90 at index 0 and puts 1.5708
    // radians at index 1.
    if (parseFloats(words, 2, basicCount, values)) {
        mode = TransformMode::Basic;
        if (position) values[2] = values[1];
        else if (equalsIgnoringCase(field, "orientation")) values[1] = values[0] * kDegree;
    } else if (!parseFloats(words, 2, 3, values)) {
        return fail(error, 2, field + (position ? " takes X Z (Basic) or X Y Z (Advanced)"
                                                : " takes one value (Basic) or three (Advanced)"));
    }
    // Anything that is neither position nor orientation is treated as scale, since objectField
    // calls this only for those three names.
    if (position) setObjectPosition(object, mode, values);
    else if (equalsIgnoringCase(field, "orientation")) setObjectOrientation(object, mode, values);
    else setObjectScale(object, mode, values);
    return 0;
}

// words[0] is the object id, words[1] the field and words[2] onward the values. Fields are tested
// in order and the first name that matches wins.
int objectField(GameObject* object, const std::string& field, const Words& words, std::string* error) {
    auto is = [&](const char* name) { return equalsIgnoringCase(field, name); };
    // Doesn't wrap because runSetStep refuses fewer than two words.
    size_t values = words.size() - 2;
    if (is("position") || is("orientation") || is("scale")) return transformField(object, field, words, error);
    if (is("type")) {
        if (values != 2) return fail(error, 2, "type takes a class and a definition name");
        // words[2] names the object class and words[3] the definition. A negative result means the
        // class has no definition by that name.
        int definition = findDefinition(objectClassOf(words[2]), words[3]);
        if (definition < 0) return fail(error, 1, "no definition " + words[2] + " \"" + words[3] + "\"");
        changeObjectType(object, gameSet.definitions[size_t(definition)]);
        return 0;
    }
    if (is("player")) {
        GameObject* player = nullptr;
        if (values != 1 || !parseObjectId(words[2], &player)) return fail(error, 2, "player takes a player's id");
        // The id must belong to an object of class kPlayer, and the edited object must itself
        // offer a player choice (next line).
        if (!player || player->objectClass() != kPlayer) return fail(error, 1, "no player with the id " + words[2]);
        if (!offersPlayerChoice(*object)) return fail(error, 1, "the object has no player to change");
        giveObjectToPlayer(object, player);
        return 0;
    }
    if (is("name")) {
        if (!hasNameField(*object)) return fail(error, 1, "only levels, players and terrain zones have a name");
        // Values are joined with spaces so a name may hold several words. With no values, the name
        // is set to the empty string.
        setObjectName(object, joined(words, 2));
        return 0;
    }
    if (is("colour") || is("color")) {
        int colour = 0;
        // The palette index range is 0 to 7 inclusive.
        if (values != 1 || !parseInt(words[2].c_str(), &colour) || colour < 0 || colour > 7)
            return fail(error, 2, "colour takes a palette index from 0 to 7");
        if (object->objectClass() != kPlayer) return fail(error, 1, "only players have a colour");
        setPlayerColour(object, colour);
        return 0;
    }
    if (is("start camera")) {
        float camera[5];
        if (!parseFloats(words, 2, 5, camera)) return fail(error, 2, "start camera takes X Y Z PITCH YAW");
        if (object->objectClass() != kPlayer) return fail(error, 1, "only players have a start camera");
        // The first three numbers are the position (X Y Z). The last two, starting at camera + 3,
        // are pitch and yaw.
        setStartCamera(object, camera, camera + 3);
        return 0;
    }
    if (is("copy")) {
        if (values == 1 && equalsIgnoringCase(words[2], "orientation")) copyOrientationToSelection(object);
        else if (values == 1 && equalsIgnoringCase(words[2], "scale")) copyScaleToSelection(object);
        else return fail(error, 2, "copy takes orientation or scale");
        return 0;
    }
    if (is("subtype")) {
        // The lookup runs only when one value is present, so words[2] is never read past the end.
        int subtype = values == 1 ? findSubtype(*object->definition, words[2]) : -1;
        if (values != 1) return fail(error, 2, "subtype takes a subtype name");
        if (subtype < 0) return fail(error, 1, "no subtype \"" + words[2] + "\"");
        setObjectSubtype(object, subtype);
        return 0;
    }
    if (is("appearance")) {
        if (values != 1) return fail(error, 2, "appearance takes an appearance tag");
        int tag = gameSet.appearanceTags.find(words[2]);
        // The tag must exist in the game set and also belong to the object's current subtype.
        if (tag < 0 || !subtypeHasAppearance(*object->definition, object->subtype, tag))
            return fail(error, 1, "the subtype has no appearance \"" + words[2] + "\"");
        setObjectAppearance(object, tag);
        return 0;
    }
    if (is("items") || is("item")) {
        float value = 0.0f;
        // The item name is words[2] and the value words[3]. parseFloats with first 3 and count 1
        // also requires exactly four words.
        if (values != 2 || !parseFloats(words, 3, 1, &value)) return fail(error, 2, "items takes an item and a value");
        int item = gameSet.items.find(words[2]);
        if (item < 0) return fail(error, 1, "no item \"" + words[2] + "\"");
        setObjectItem(object, item, value);
        return 0;
    }
    if (is("flags") || is("flag")) {
        bool on = false;
        // On/off is checked before the flag name, so a bad switch word reports code 2 even when
        // the flag name is also unknown.
        if (values != 2 || !parseOnOff(words[3], &on)) return fail(error, 2, "flags takes a flag and on or off");
        for (const FlagLabel& label : kFlagLabels)
            if (equalsIgnoringCase(words[2], label.label)) {
                setObjectFlag(object, label.flag, on);
                return 0;
            }
        return fail(error, 1, "no flag \"" + words[2] + "\"");
    }
    if (is("disable count")) {
        int count = 0;
        if (values != 1 || !parseInt(words[2].c_str(), &count)) return fail(error, 2, "disable count takes a number");
        setDisableCount(object, count);
        return 0;
    }
    if (is("individual reactions") || is("reaction")) {
        // Both tests require two values, which guarantees that words[3] exists for the lookup
        // below.
        bool add = values == 2 && equalsIgnoringCase(words[2], "add");
        bool remove = values == 2 && equalsIgnoringCase(words[2], "remove");
        if (!add && !remove) return fail(error, 2, "reaction takes add or remove and a reaction");
        int reaction = gameSet.reactions.find(words[3]);
        if (reaction < 0) return fail(error, 1, "no reaction \"" + words[3] + "\"");
        add ? addObjectReaction(object, reaction) : removeObjectReaction(object, reaction);
        return 0;
    }
    // Reached only when no field name matched. The list names every field accepted above.
    return fail(error, 2, "no field \"" + field + "\" (fields: type, player, name, colour, start camera, position, "
                          "orientation, scale, copy, subtype, appearance, items, flags, disable count, reaction)");
}

// words[0] is the field name and words[1] the number, so exactly two words are accepted.
int intField(const Words& words, void (*set)(int, EditMerge), const char* usage, std::string* error) {
    int value = 0;
    if (words.size() != 2 || !parseInt(words[1].c_str(), &value)) return fail(error, 2, usage);
    set(value, EditMerge::Never);
    return 0;
}

int aliasField(const Words& words, std::string* error) {
    // Expects the alias name and then one action word, which the branches below handle.
    if (words.size() != 3) return fail(error, 2, "alias takes an alias and add, remove, clear or select");
    int alias = gameSet.aliases.find(words[1]);
    if (alias < 0) return fail(error, 1, "no alias \"" + words[1] + "\"");
    const std::string& what = words[2];
    if (equalsIgnoringCase(what, "add")) addSelectionToAlias(alias);
    else if (equalsIgnoringCase(what, "remove")) removeSelectionFromAlias(alias);
    else if (equalsIgnoringCase(what, "clear")) clearAliasMembers(alias);
    else if (equalsIgnoringCase(what, "select")) selectAliasMembers(alias, false);
    else return fail(error, 2, "alias takes add, remove, clear or select");
    return 0;
}

int diplomacyField(const Words& words, std::string* error) {
    GameObject *a = nullptr, *b = nullptr;
    if (words.size() != 4 || !parseObjectId(words[1], &a) || !parseObjectId(words[2], &b))
        return fail(error, 2, "diplomacy takes two players' ids and a status");
    // Both ids must resolve to players and be different objects. The status is then looked up by
    // name in the game set.
    if (!a || !b || a->objectClass() != kPlayer || b->objectClass() != kPlayer || a == b)
        return fail(error, 1, "diplomacy needs two different players");
    int status = gameSet.diplomaticStatuses.find(words[3]);
    if (status < 0) return fail(error, 1, "no diplomatic status \"" + words[3] + "\"");
    setDiplomaticRelation(a, b, status);
    return 0;
}

int humanPlayersField(const Words& words, std::string* error) {
    const char* usage = "human players takes up, down, remove, or add and a player's id";
    // Checked first so that words[1] exists. Up, down and remove act on the selected human players
    // and take no id; add needs one.
    if (words.size() < 2) return fail(error, 2, usage);
    const std::string& what = words[1];
    if (words.size() == 2 && equalsIgnoringCase(what, "up")) moveSelectedHumanPlayers(true);
    else if (words.size() == 2 && equalsIgnoringCase(what, "down")) moveSelectedHumanPlayers(false);
    else if (words.size() == 2 && equalsIgnoringCase(what, "remove")) removeSelectedHumanPlayers();
    else if (words.size() == 3 && equalsIgnoringCase(what, "add")) {
        GameObject* player = nullptr;
        if (!parseObjectId(words[2], &player)) return fail(error, 2, usage);
        if (!player || player->objectClass() != kPlayer) return fail(error, 1, "no player with the id " + words[2]);
        addHumanPlayer(player);
    } else {
        return fail(error, 2, usage);
    }
    return 0;
}

}  // namespace

// Entry for "set ID FIELD VALUE...". The two-word minimum is what lets objectField subtract 2 from
// the word count.
int runSetStep(const Words& words, std::string* error) {
    GameObject* object = nullptr;
    if (words.size() < 2 || !parseObjectId(words[0], &object)) return fail(error, 2, "set takes ID FIELD VALUE...");
    // The id was a valid number, but no object carries it, so the code is 1 rather than 2.
    if (!object) return fail(error, 1, "no object with the id " + words[0]);
    return objectField(object, words[1], words, error);
}

// Entry for "level FIELD VALUE...", with words[0] as the field. The four text fields take all
// remaining words joined, possibly none, and end at the shared return 0. The other fields return
// their own helper's code.
int runLevelStep(const Words& words, std::string* error) {
    if (words.empty()) return fail(error, 2, "level takes FIELD VALUE...");
    auto is = [&](const char* name) { return equalsIgnoringCase(words[0], name); };
    if (is("game set")) {
        setLevelGameSet(joined(words, 1));
    } else if (is("map")) {
        setLevelMap(joined(words, 1));
    } else if (is("campaign name")) {
        setCampaignName(joined(words, 1));
    } else if (is("server name")) {
        setServerName(joined(words, 1));
    } else if (is("game type")) {
        return intField(words, setLevelGameType, "game type takes a number", error);
    } else if (is("lock count")) {
        return intField(words, setLockCount, "lock count takes a number", error);
    } else if (is("alias")) {
        return aliasField(words, error);
    } else if (is("diplomacy") || is("diplomatic relationships")) {
        return diplomacyField(words, error);
    } else if (is("human players") || is("human players list")) {
        return humanPlayersField(words, error);
    } else {
        return fail(error, 2, "no field \"" + words[0] + "\" (fields: game set, map, game type, campaign name, "
                              "server name, lock count, alias, diplomacy, human players)");
    }
    return 0;
}
