// Value determiners: the leaves of the game set's equations, which read the world (item values,
// counts, distances, yes/no tests). One class per keyword, in the order of the keyword table at the
// end of the file; keywords that work alike share a template, and those whose value is fixed read
// their operands and give a ValueConstant. The equation nodes that combine them are in
// equations.cpp.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/script_local.h"
#include "shell/settings.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

namespace {

using Reader = ValuePtr (*)(WordCursor&);

// The required declaration named by the next word.
int requireNext(WordCursor& words, const GrowStringList& list) {
    return requireName(list, words.take());
}

// 1 when F1 yields something and, for every result a of F1, F2 yields something and the test holds
// for a and every result of F2 (F2 restarted for each a).
template <class Test>
bool everyPair(CFinder& first, CFinder& second, const ScriptContext& context, Test&& test) {
    // Example: F1 yields A and B, F2 yields X and Y; the result is 1 only if test(A,X), test(A,Y),
    // test(B,X) and test(B,Y) all hold, and 0 if either finder yields nothing. F2 is restarted
    // with the caller's context each time, not one whose self is a, so it yields the same objects
    // for every a.
    return everyResult(first, context, [&](GameObject* a) {
        return everyResult(second, context, [&](GameObject* b) { return test(a, b); });
    });
}

// ---- CONSTANT, DEFINED_VALUE ----

class ValueConstant : public CValue {
public:
    explicit ValueConstant(float number) : number(number) {}
    // The context is ignored, so the number is the same at every evaluation; the fixed-result
    // keywords and the unknown-name fallbacks in this file rely on that.
    float evaluate(const ScriptContext&) override { return number; }

private:
    float number;
};

// One word is the operand; it is turned into a number once, while reading, not at each evaluation.
ValuePtr readConstant(WordCursor& words) {
    return std::make_unique<ValueConstant>(parseFloat(words.take()));
}

// The keywords whose value is fixed (CAN_REACH, IS_VISIBLE ...): their operands are read, so that
// the line reads on past them and the names in them are checked, but never run or kept.
ValuePtr fixedValue(float result) {
    return std::make_unique<ValueConstant>(result);
}

// The finder that readFinder returns is a temporary, destroyed at the end of the statement;
// IS_MUSIC_PLAYING reads as 1 and GRADIENT_IN_FRONT as 0 through this template.
template <int Result>
ValuePtr fixedAfterFinder(WordCursor& words) {
    readFinder(words);
    return fixedValue(float(Result));
}

// Both finders are read in order and dropped; IS_ACCESSIBLE, IS_VISIBLE, IS_DISCOVERED and
// CAN_TRAVERSE_NEIGHBOURING_TILE give 1 this way, and ANGLE_BETWEEN gives 0 after its distance
// mode.
template <int Result>
ValuePtr fixedAfterTwoFinders(WordCursor& words) {
    readFinder(words);
    readFinder(words);
    return fixedValue(float(Result));
}

// Reads a value determiner whose only operand is a finder.
template <class Value>
ValuePtr readWithFinder(WordCursor& words) {
    // Used for the keywords whose value class takes the finder alone; for ValueEveryResultIs the
    // declaration then stays -1, which the idle, disabled and AI tests ignore.
    return std::make_unique<Value>(readFinder(words));
}

// A yes/no value: whether the finder yields something and the test holds for every result; some
// tests take a declaration (a category) as well.
template <bool (*Test)(const GameObject*, int)>
class ValueEveryResultIs : public CValue {
public:
    explicit ValueEveryResultIs(FinderPtr finder, int declaration = -1)
        : finder(std::move(finder)), declaration(declaration) {}
    float evaluate(const ScriptContext& context) override {
        // A finder with no results gives 0, not 1, because everyResult needs at least one result.
        // Example: IS_IDLE over three objects, one of them with an order queued, gives 0.
        return truth(everyResult(*finder, context, [&](GameObject* o) { return Test(o, declaration); }));
    }

private:
    FinderPtr finder;
    int declaration;
};

ValuePtr readDefinedValue(WordCursor& words) {
    // An undeclared name gives the constant 0 without an error; for a declared one the number is
    // copied now, so the node holds a float rather than the index.
    int value = findName(gameSet.values, words.take());
    return std::make_unique<ValueConstant>(value >= 0 ? gameSet.valueNumbers[size_t(value)] : 0.0f);
}

// ---- ITEM_VALUE ----

class ValueItemValue : public CValue {
public:
    ValueItemValue(int item, FinderPtr finder) : item(item), finder(std::move(finder)) {}
    // Only the first result counts; the rest of the finder is never asked for, and no result gives
    // 0.
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        return first ? getItem(first, item) : 0.0f;
    }

private:
    int item;
    FinderPtr finder;
};

// The finder is read even for an unknown item, so the cursor moves past the operand; it is then
// dropped and the value is the constant 0.
ValuePtr readItemValue(WordCursor& words) {
    int item = findName(gameSet.items, words.take());
    FinderPtr finder = readFinder(words);
    if (item < 0) return std::make_unique<ValueConstant>(0.0f);
    return std::make_unique<ValueItemValue>(item, std::move(finder));
}

// ---- NUM_OBJECTS ----

class ValueNumObjects : public CValue {
public:
    explicit ValueNumObjects(FinderPtr finder) : finder(std::move(finder)) {}
    // Every result is counted; the count is kept as a float, which counts exactly up to
    // 16,777,216.
    float evaluate(const ScriptContext& context) override {
        finder->start(context);
        float count = 0.0f;
        while (finder->next()) count += 1.0f;
        return count;
    }

private:
    FinderPtr finder;
};

// ---- EQUATION_RESULT ----

class ValueEquationResult : public CValue {
public:
    ValueEquationResult(int equation, FinderPtr finder) : equation(equation), finder(std::move(finder)) {}
    // The equation runs with self set to the first result and every other slot of the caller's
    // context kept; with no result the equation is not run and the value is 0.
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        return first ? evaluateEquation(equation, withSelf(context, first)) : 0.0f;
    }

private:
    int equation;
    FinderPtr finder;
};

// Unlike an unknown item, an unknown equation warns and reads as 1, not 0; the finder is still
// read before that check, so the cursor moves past it either way.
ValuePtr readEquationResult(WordCursor& words) {
    const char* name = words.take();
    int equation = findName(gameSet.equations, name);
    FinderPtr finder = readFinder(words);
    if (equation < 0) {
        printTrace("WARNING! Equation \"%s\" not found in EQUATION_RESULT!\n", name);
        return std::make_unique<ValueConstant>(1.0f);
    }
    return std::make_unique<ValueEquationResult>(equation, std::move(finder));
}

// ---- OBJECT_TYPE, OBJECT_CLASS, OBJECT_ID, IS_SUBSET_OF ----

class ValueObjectType : public CValue {
public:
    ValueObjectType(const CObjectDefinition* blueprint, FinderPtr finder)
        : blueprint(blueprint), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        // The blueprint is compared by address, so every result must have exactly that definition;
        // an empty finder gives 0.
        return truth(everyResult(*finder, context, [&](GameObject* o) { return o->definition == blueprint; }));
    }

private:
    const CObjectDefinition* blueprint;
    FinderPtr finder;
};

ValuePtr readObjectType(WordCursor& words) {
    // The class word is taken into its own variable because the order in which a call's arguments
    // are evaluated is unspecified; two take() calls in one argument list could read the name
    // first.
    const char* classWord = words.take();
    const CObjectDefinition* blueprint = requireBlueprint(classWord, words.take());
    return std::make_unique<ValueObjectType>(blueprint, readFinder(words));
}

class ValueObjectClass : public CValue {
public:
    ValueObjectClass(int objectClass, FinderPtr finder) : objectClass(objectClass), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        // objectClass is the index requireObjectClass gave for the keyword; every result must be
        // of that class, and an empty finder gives 0.
        return truth(everyResult(*finder, context, [&](GameObject* o) { return o->objectClass() == objectClass; }));
    }

private:
    int objectClass;
    FinderPtr finder;
};

ValuePtr readObjectClass(WordCursor& words) {
    int objectClass = requireObjectClass(words.take());
    return std::make_unique<ValueObjectClass>(objectClass, readFinder(words));
}

// First edition: whether two finders start with the same object.
class ValueObjectID_VeldmarkOne : public CValue {
public:
    ValueObjectID_VeldmarkOne(FinderPtr first, FinderPtr second)
        : first(std::move(first)), second(std::move(second)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* a = firstResult(*first, context);
        GameObject* b = firstResult(*second, context);
        // Both finders must yield something: two empty finders give 0, though both first results
        // are null and so equal.
        return truth(a && b && a == b);
    }

private:
    FinderPtr first, second;
};

// Second edition: the id of the first result.
class ValueObjectID_VeldmarkAscent : public CValue {
public:
    explicit ValueObjectID_VeldmarkAscent(FinderPtr finder) : finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        // The id is given as a float; no result gives 0.
        return first ? float(first->id) : 0.0f;
    }

private:
    FinderPtr finder;
};

// How many operands are read depends on the edition at reading time: one finder in edition 2, two
// in any other.
ValuePtr readObjectId(WordCursor& words) {
    FinderPtr first = readFinder(words);
    if (gameEdition() == 2) return std::make_unique<ValueObjectID_VeldmarkAscent>(std::move(first));
    FinderPtr second = readFinder(words);
    return std::make_unique<ValueObjectID_VeldmarkOne>(std::move(first), std::move(second));
}

class ValueIsSubsetOf : public CValue {
public:
    ValueIsSubsetOf(FinderPtr subset, FinderPtr set) : subset(std::move(subset)), set(std::move(set)) {}
    // Example: the subset yields A and B, the set yields A and C; B is not in the set, so 0. An
    // empty subset gives 0, matching everyResult.
    float evaluate(const ScriptContext& context) override {
        // Both finders are run to their end before comparing, so the set's results can be searched
        // for each member without restarting its finder; both run even when the subset turns out
        // empty.
        std::vector<GameObject*> members = resultsOf(*subset, context);
        std::vector<GameObject*> all = resultsOf(*set, context);
        if (members.empty()) return 0.0f;
        for (GameObject* member : members)
            if (std::find(all.begin(), all.end(), member) == all.end()) return 0.0f;
        return 1.0f;
    }

private:
    static std::vector<GameObject*> resultsOf(CFinder& finder, const ScriptContext& context) {
        std::vector<GameObject*> results;
        finder.start(context);
        while (GameObject* result = finder.next()) results.push_back(result);
        return results;
    }
    FinderPtr subset, set;
};

ValuePtr readIsSubsetOf(WordCursor& words) {
    FinderPtr subset = readFinder(words);
    // The subset is read in its own statement so it is sure to be taken from the words before the
    // set, whatever order the call's arguments are evaluated in.
    return std::make_unique<ValueIsSubsetOf>(std::move(subset), readFinder(words));
}

// ---- WATER_BENEATH ----

// Whether the terrain tile under (x, z) metres is covered by a lake and submerged.
bool underWater(float x, float z) {
    // Columns grow with x from the edge band; rows are counted from the far side, so a larger z
    // gives a smaller row. Example, were kTileSize 4 with an edge of 8 and a height of 100: x = 10
    // gives column trunc(2.5 + 8) = 10, and z = 20 gives row trunc(100 - 13) = 87.
    float column = std::trunc(x / float(kTileSize) + float(terrain.edge));
    float row = std::trunc(float(terrain.height) - (float(terrain.edge) + z / float(kTileSize)));
    // The test is written negated so that a NaN coordinate, for which every comparison is false,
    // also gives false; it keeps out-of-range values from the uint32_t conversion below, which
    // would be undefined for them.
    if (!(column >= 0.0f && column < float(terrain.width) && row >= 0.0f && row < float(terrain.height)))
        return false;
    const Tile& tile = terrain.tile(uint32_t(column), uint32_t(row));
    // A tile counts only when it belongs to a lake (a lake index of 0 or more) and is marked
    // submerged.
    return tile.lake >= 0 && tile.submerged;
}

class ValueWaterBeneath : public CValue {
public:
    explicit ValueWaterBeneath(FinderPtr finder) : finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        // Unlike the every-result tests, one result under water is enough: the scan stops at the
        // first such result, and an empty finder gives 0.
        finder->start(context);
        while (GameObject* result = finder->next())
            if (underWater(result->placement.position[0], result->placement.position[2])) return 1.0f;
        return 0.0f;
    }

private:
    FinderPtr finder;
};

// ---- BLUEPRINT_ITEM_VALUE ----

// Read when evaluated: the blueprint's class block may come later in the game set.
class ValueBlueprintItemValue : public CValue {
public:
    ValueBlueprintItemValue(int item, const CObjectDefinition* blueprint) : item(item), blueprint(blueprint) {}
    // The item index is checked against the blueprint's own list, so a blueprint with fewer
    // starting items than the game set declares gives 0 for the missing ones.
    float evaluate(const ScriptContext&) override {
        const std::vector<float>& items = blueprint->startingItems;
        return size_t(item) < items.size() ? items[size_t(item)] : 0.0f;
    }

private:
    int item;
    const CObjectDefinition* blueprint;
};

// All three words are taken before any check, so the cursor moves past them; for an unknown item
// the blueprint is never required, so its name goes unchecked.
ValuePtr readBlueprintItemValue(WordCursor& words) {
    int item = findName(gameSet.items, words.take());
    const char* classWord = words.take();
    const char* name = words.take();
    if (item < 0) return std::make_unique<ValueConstant>(0.0f);
    return std::make_unique<ValueBlueprintItemValue>(item, requireBlueprint(classWord, name));
}

// ---- DISTANCE_BETWEEN ----

enum DistanceMode { k3D, kHorizontal, kVertical, kDistanceModeCount };
// The order matches DistanceMode, so the index FindKeyword gives is the mode itself.
const char* const kDistanceModes[kDistanceModeCount] = {"3D", "HORIZONTAL", "VERTICAL"};

int readDistanceMode(WordCursor& words) {
    const char* word = words.take();
    // ANGLE_BETWEEN reads its mode through here too, so an unknown mode word is fatal for it as
    // well, though it drops the mode.
    int mode = FindKeyword(kDistanceModes, kDistanceModeCount, word);
    if (mode < 0) {
        reportMissingName("distance mode", word);
        FatalError("Something not found.");
    }
    return mode;
}

class ValueDistanceBetween : public CValue {
public:
    ValueDistanceBetween(int mode, FinderPtr first, FinderPtr second)
        : mode(mode), first(std::move(first)), second(std::move(second)) {}
    float evaluate(const ScriptContext& context) override {
        // locationOf gives a placement and a count for each finder; if either count is 0 the
        // distance is 0.
        auto [a, countA] = locationOf(*first, context);
        auto [b, countB] = locationOf(*second, context);
        if (countA == 0 || countB == 0) return 0.0f;
        float dx = a.position[0] - b.position[0];
        float dy = a.position[1] - b.position[1];
        float dz = a.position[2] - b.position[2];
        // Example: a at (0, 0, 0) and b at (3, 4, 12) give 12.37 for HORIZONTAL (x and z only), 4
        // for VERTICAL, and 13 for 3D, which the default case handles.
        switch (mode) {
            case kHorizontal: return std::sqrt(dx * dx + dz * dz);
            case kVertical: return std::fabs(dy);
            default: return std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }

private:
    int mode;
    FinderPtr first, second;
};

// DISTANCE_BETWEEN_INCLUDING_RADIUS uses this reader too, so both keywords build the same node and
// give the same distance. Operands come as mode, first finder, second finder.
ValuePtr readDistanceBetween(WordCursor& words) {
    int mode = readDistanceMode(words);
    FinderPtr first = readFinder(words);
    return std::make_unique<ValueDistanceBetween>(mode, std::move(first), readFinder(words));
}

// ---- DIPLOMATIC_STATUS_AT_LEAST ----

class ValueDiplomaticStatusAtLeast : public CValue {
public:
    ValueDiplomaticStatusAtLeast(int status, FinderPtr first, FinderPtr second)
        : status(status), first(std::move(first)), second(std::move(second)) {}
    float evaluate(const ScriptContext& context) override {
        return truth(everyPair(*first, *second, context, [&](GameObject* a, GameObject* b) {
            // Objects of one player pass without a lookup; any other pair passes when the status
            // number looked up for the two resolved players is no greater than status, the index
            // read for the declared name.
            return a->player == b->player || getDiplomaticStatus(resolve(a->player), resolve(b->player)) <= status;
        }));
    }

private:
    int status;
    FinderPtr first, second;
};

ValuePtr readDiplomaticStatusAtLeast(WordCursor& words) {
    // The status name comes before the two finders and must be declared.
    int status = requireNext(words, gameSet.diplomaticStatuses);
    FinderPtr first = readFinder(words);
    return std::make_unique<ValueDiplomaticStatusAtLeast>(status, std::move(first), readFinder(words));
}

// ---- CURRENTLY_DOING_ORDER ----

// Whether the object's first order is still being done and is of the category.
bool doingOrder(const GameObject* object, int category) {
    if (object->orderQueue.empty()) return false;
    const OrderInstance& order = object->orderQueue.front();
    // States up to kLastRunningState count as still running; an order whose order pointer is null
    // never matches.
    return order.processState <= kLastRunningState && order.order && order.order->category == category;
}

// An undeclared category (-1) is one no order is of.
using ValueCurrentlyDoingOrder = ValueEveryResultIs<doingOrder>;

// Unlike requireNext, findName gives -1 for an undeclared category without stopping, and -1 then
// matches no order.
ValuePtr readCurrentlyDoingOrder(WordCursor& words) {
    int category = findName(gameSet.orderCategories, words.take());
    return std::make_unique<ValueCurrentlyDoingOrder>(readFinder(words), category);
}

// ---- TOTAL_ITEM_VALUE, HAS_APPEARANCE, CAN_REACH, SAME_PLAYER, ARE_ASSOCIATED ----

class ValueTotalItemValue : public CValue {
public:
    ValueTotalItemValue(int item, FinderPtr finder) : item(item), finder(std::move(finder)) {}
    // The item is summed over every result, unlike ITEM_VALUE which reads only the first; an empty
    // finder gives 0.
    float evaluate(const ScriptContext& context) override {
        float total = 0.0f;
        finder->start(context);
        while (GameObject* result = finder->next()) total += getItem(result, item);
        return total;
    }

private:
    int item;
    FinderPtr finder;
};

ValuePtr readTotalItemValue(WordCursor& words) {
    int item = std::max(findName(gameSet.items, words.take()), 0);  // unknown: the first item
    return std::make_unique<ValueTotalItemValue>(item, readFinder(words));
}

class ValueHasAppearance : public CValue {
public:
    ValueHasAppearance(FinderPtr finder, int appearance) : finder(std::move(finder)), appearance(appearance) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        // Only the first result is tested; no result gives 0.
        return truth(first && first->appearance == appearance);
    }

private:
    FinderPtr finder;
    int appearance;  // -1 for an undeclared tag, which no object has
};

ValuePtr readHasAppearance(WordCursor& words) {
    // Here the finder comes before the tag name; it is read in its own statement so it is sure to
    // be taken first.
    FinderPtr finder = readFinder(words);
    return std::make_unique<ValueHasAppearance>(std::move(finder), findName(gameSet.appearanceTags, words.take()));
}

ValuePtr readCanReach(WordCursor& words) {
    // The finder and position are read only to move past them; the value is always 1.
    readFinder(words);
    readPosition(words);
    return fixedValue(1.0f);
}

class ValueSamePlayer : public CValue {
public:
    ValueSamePlayer(FinderPtr first, FinderPtr second) : first(std::move(first)), second(std::move(second)) {}
    float evaluate(const ScriptContext& context) override {
        // Players are compared as stored, without resolving; every pair must match, and an empty
        // finder on either side gives 0.
        return truth(everyPair(*first, *second, context,
                               [](GameObject* a, GameObject* b) { return a->player == b->player; }));
    }

private:
    FinderPtr first, second;
};

ValuePtr readSamePlayer(WordCursor& words) {
    FinderPtr first = readFinder(words);
    return std::make_unique<ValueSamePlayer>(std::move(first), readFinder(words));
}

class ValueAreAssociated : public CValue {
public:
    ValueAreAssociated(FinderPtr first, int category, FinderPtr second)
        : first(std::move(first)), category(category), second(std::move(second)) {}
    float evaluate(const ScriptContext& context) override {
        // Example: F1 yields A, F2 yields X and Y; the result is 1 only when A is among both X's
        // and Y's associates in the category. Each list is searched from its start.
        return truth(everyPair(*first, *second, context, [&](GameObject* a, GameObject* b) {
            const std::vector<GameObject*>& associates = associatesOf(b, category);
            return std::find(associates.begin(), associates.end(), a) != associates.end();
        }));
    }

private:
    FinderPtr first;
    int category;
    FinderPtr second;
};

ValuePtr readAreAssociated(WordCursor& words) {
    FinderPtr first = readFinder(words);
    // Operands come as finder, category name, finder; the category must be declared.
    int category = requireNext(words, gameSet.associateCategories);
    return std::make_unique<ValueAreAssociated>(std::move(first), category, readFinder(words));
}

// ---- IS_IDLE, IS_DISABLED ----

bool idle(const GameObject* object, int) {
    // An object counts as idle only when its order queue is empty, whatever state its orders are
    // in.
    return object->orderQueue.empty();
}
using ValueIsIdle = ValueEveryResultIs<idle>;

bool disabled(const GameObject* object, int) {
    // Any positive disable count means disabled.
    return object->disableCount > 0;
}
using ValueIsDisabled = ValueEveryResultIs<disabled>;

// ---- VALUE_TAG_INTERPRETATION, TILE_ITEM, NUM_REFERENCERS ----

class ValueValueTagInterpretation : public CValue {
public:
    ValueValueTagInterpretation(int valueTag, FinderPtr finder) : valueTag(valueTag), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        if (!first) return 0.0f;
        // The blueprint's own interpretation takes priority over the game set's default; if
        // neither exists the value is 0.
        CValue* interpretation = interpretationFor(*first->definition);
        if (!interpretation) return 0.0f;
        ScriptCall call;
        // The interpretation runs with self set to the first result and the rest of the caller's
        // context kept, while a ScriptCall lives for the evaluation, as in evaluateEquation.
        return interpretation->evaluate(withSelf(context, first));
    }

private:
    // The blueprint's interpretation of the tag, else the game set's default one, or null.
    CValue* interpretationFor(const CObjectDefinition& blueprint) const {
        if (const ScriptValue* own = blueprint.valueTagInterpretation(valueTag)) return own->value.get();
        // valueTag comes from requireNext on the value tags and indexes the defaults directly; an
        // empty optional there means no default.
        const std::optional<ScriptValue>& fallback = gameSet.defaultValueTagInterpretations[size_t(valueTag)];
        return fallback ? fallback->value.get() : nullptr;
    }
    int valueTag;
    FinderPtr finder;
};

ValuePtr readValueTagInterpretation(WordCursor& words) {
    int valueTag = requireNext(words, gameSet.valueTags);
    return std::make_unique<ValueValueTagInterpretation>(valueTag, readFinder(words));
}

ValuePtr readTileItem(WordCursor& words) {
    // The item must be declared; the finder is then read and dropped, and the value is always 1.
    requireNext(words, gameSet.items);
    readFinder(words);
    return fixedValue(1.0f);
}

class ValueNumReferencers : public CValue {
public:
    ValueNumReferencers(int category, FinderPtr finder) : category(category), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        if (!first) return 0.0f;
        float count = 0.0f;
        // Referencers form a list threaded through each referencer's referenceLinks; each one for
        // which currentTaskCategory gives the declared category counts. Example: three
        // referencers, two of them matching, give 2.
        for (GameObject* referencer = first->referencers.first; referencer;
             referencer = referencer->referenceLinks.next)
            if (currentTaskCategory(referencer) == category) count += 1.0f;
        return count;
    }

private:
    int category;
    FinderPtr finder;
};

ValuePtr readNumReferencers(WordCursor& words) {
    int category = requireNext(words, gameSet.taskCategories);
    return std::make_unique<ValueNumReferencers>(category, readFinder(words));
}

// ---- HAS_DIRECT_LINE_OF_SIGHT_TO ----

ValuePtr readHasDirectLineOfSightTo(WordCursor& words) {
    // Finder, position and finder are read in that order and dropped; the value is always 1.
    readFinder(words);
    readPosition(words);
    readFinder(words);
    return fixedValue(1.0f);
}

// ---- FINDER_RESULTS_COUNT ----

class ValueFinderResultsCount : public CValue {
public:
    ValueFinderResultsCount(int definition, FinderPtr finder) : definition(definition), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        // The named finder's root is duplicated at the first evaluation that finds it; if the root
        // is empty the value is 0 and nothing is kept, so a later evaluation tries again.
        if (!copy) {
            const FinderPtr& root = gameSet.finderRoots[size_t(definition)];
            if (!root) return 0.0f;
            copy = root->duplicate();
        }
        ScriptCall call;
        float count = 0.0f;
        std::vector<ObjectHandle> results;
        // The outer finder is run to its end and its results kept as handles before the copy is
        // started, so the two finders never run interleaved.
        finder->start(context);
        while (GameObject* result = finder->next()) results.push_back(handleOf(result));
        for (ObjectHandle result : results) {
            // Each result in turn becomes self for the copy. Example: outer results A and B, with
            // the copy yielding 3 objects for A and 1 for B, give a count of 4.
            copy->start(withSelf(context, resolve(result)));
            while (copy->next()) count += 1.0f;
        }
        return count;
    }

private:
    int definition;
    FinderPtr finder;
    FinderPtr copy;  // made at the first evaluation and kept
};

ValuePtr readFinderResultsCount(WordCursor& words) {
    int definition = requireNext(words, gameSet.finderDefinitions);
    return std::make_unique<ValueFinderResultsCount>(definition, readFinder(words));
}

// ---- NUM_ASSOCIATES, NUM_ASSOCIATORS, INDEXED_ITEM_VALUE, ANGLE_BETWEEN ----

// The number of associates (or associators) all results have in the category.
using AssociationList = const std::vector<GameObject*>& (*)(const GameObject*, int);
// List is associatesOf or associatorsOf; the node sums the list sizes over every result. Example:
// two results with 3 and 0 associates in the category give 3.
template <AssociationList List>
class ValueAssociationCount : public CValue {
public:
    ValueAssociationCount(int category, FinderPtr finder) : category(category), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        float count = 0.0f;
        finder->start(context);
        while (GameObject* result = finder->next()) count += float(List(result, category).size());
        return count;
    }

private:
    int category;
    FinderPtr finder;
};
using ValueNumAssociates = ValueAssociationCount<associatesOf>;
using ValueNumAssociators = ValueAssociationCount<associatorsOf>;

template <class Value>
ValuePtr readAssociationCount(WordCursor& words) {
    // The category name comes before the finder and must be declared.
    int category = requireNext(words, gameSet.associateCategories);
    return std::make_unique<Value>(category, readFinder(words));
}

class ValueIndexedItemValue : public CValue {
public:
    ValueIndexedItemValue(int item, ValuePtr index, FinderPtr finder)
        : item(item), index(std::move(index)), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        if (!first) return 0.0f;
        // The index is evaluated in the caller's context, not with self set to the first result,
        // and only once a first result is found. truncatedInt turns 2.9 into 2, -1.5 into -1 and
        // NaN into 0.
        return getIndexedItem(first, item, truncatedInt(index->evaluate(context)));
    }

private:
    int item;  // -1 for an undeclared item, which has no entries
    ValuePtr index;
    FinderPtr finder;
};

// Operands come as item name, index value, finder; an undeclared item is not an error here.
ValuePtr readIndexedItemValue(WordCursor& words) {
    int item = findName(gameSet.items, words.take());
    ValuePtr index = readValue(words);
    return std::make_unique<ValueIndexedItemValue>(item, std::move(index), readFinder(words));
}

ValuePtr readAngleBetween(WordCursor& words) {
    // The mode is read, an unknown one being fatal, and dropped; the two finders follow and the
    // value is always 0.
    readDistanceMode(words);
    return fixedAfterTwoFinders<0>(words);
}

// ---- CURRENTLY_DOING_TASK ----

bool doingTask(const GameObject* object, int category) {
    if (object->orderQueue.empty()) return false;
    const OrderInstance& order = object->orderQueue.front();
    const TaskInstance* task = order.current();
    // Both the first order and its current task must be in a running state, and the task's
    // definition must exist and be of the category; an order with no current task never matches.
    return order.processState <= kLastRunningState && task && task->processState <= kLastRunningState &&
           task->task && task->task->category == category;
}

using ValueCurrentlyDoingTask = ValueEveryResultIs<doingTask>;

ValuePtr readCurrentlyDoingTask(WordCursor& words) {
    // As for orders, an undeclared task category gives -1 without an error and then matches no
    // task.
    int category = findName(gameSet.taskCategories, words.take());
    return std::make_unique<ValueCurrentlyDoingTask>(readFinder(words), category);
}

// ---- WITHIN_FORWARD_ARC ----

class ValueWithinForwardArc : public CValue {
public:
    ValueWithinForwardArc(FinderPtr first, FinderPtr second, ValuePtr arc, ValuePtr range)
        : first(std::move(first)), second(std::move(second)), arc(std::move(arc)), range(std::move(range)) {}
    float evaluate(const ScriptContext& context) override {
        Placement a = locationOf(*first, context).first;
        Placement b = locationOf(*second, context).first;
        float dx = b.position[0] - a.position[0];
        float dy = b.position[1] - a.position[1];
        float dz = b.position[2] - a.position[2];
        // The range check uses the horizontal distance only and runs first, so the arc value is
        // not evaluated for a target out of range.
        if (std::sqrt(dx * dx + dz * dz) > range->evaluate(context)) return 0.0f;
        // The arc is in degrees and split evenly on both sides: an arc of 90 gives a half of 45
        // degrees, 0.785 radians.
        float half = arc->evaluate(context) * 0.5f * kPi / 180.0f;
        float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Two objects at one place: the second is where the first stands, so within its reach.
        if (length == 0.0f) return 1.0f;
        float yaw = a.orientation[1];
        // (sin yaw, 0, -cos yaw) is the facing direction, so at yaw 0 it points along -z, and c is
        // the cosine of the angle between it and the offset. Example: yaw 0 and a target 10 m
        // along -z give c = 1, angle 0; a target 10 m along +x gives c = 0, 90 degrees, inside
        // only for an arc of 180 or more. Height in the offset lowers c.
        float c = (std::sin(yaw) * dx - std::cos(yaw) * dz) / length;
        // Rounding may carry the cosine just past 1 when the target lies straight ahead.
        return truth(std::acos(std::clamp(c, -1.0f, 1.0f)) <= half);
    }

private:
    FinderPtr first, second;
    ValuePtr arc, range;
};

ValuePtr readWithinForwardArc(WordCursor& words) {
    // Operands come as first finder, second finder, arc, range; the first three are read in their
    // own statements to keep that order.
    FinderPtr first = readFinder(words);
    FinderPtr second = readFinder(words);
    ValuePtr arc = readValue(words);
    return std::make_unique<ValueWithinForwardArc>(std::move(first), std::move(second), std::move(arc),
                                                   readValue(words));
}

// ---- BUILDING_TYPE, BUILDING_TYPE_OPERAND ----

class ValueBuildingType : public CValue {
public:
    ValueBuildingType(int buildingType, FinderPtr finder) : buildingType(buildingType), finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        // An unknown type gives 0 at once, without running the finder.
        if (buildingType < 0) return 0.0f;
        return truth(everyResult(*finder, context,
                                 [&](GameObject* o) { return o->definition->buildingType == buildingType; }));
    }

private:
    int buildingType;  // -1 for an unknown type, which no blueprint has
    FinderPtr finder;
};

ValuePtr readBuildingType(WordCursor& words) {
    // FindKeyword gives -1 for a word not in kBuildingTypes.
    int buildingType = FindKeyword(kBuildingTypes, kBuildingTypeCount, words.take());
    return std::make_unique<ValueBuildingType>(buildingType, readFinder(words));
}

ValuePtr readBuildingTypeOperand(WordCursor& words) {
    std::string word = words.take();
    // Everything from the last underscore on is cut: a word such as A_B_C is looked up as A_B, and
    // a word without an underscore as it stands. The word is copied into a string so it can be
    // shortened.
    size_t underscore = word.rfind('_');
    if (underscore != std::string::npos) word.resize(underscore);
    int buildingType = FindKeyword(kBuildingTypes, kBuildingTypeCount, word.c_str());
    return std::make_unique<ValueBuildingType>(buildingType, readFinder(words));
}

// ---- AI_CONTROLLED, MAP_WIDTH, MAP_DEPTH ----

// Whether the object has an AI controller that holds a master plan, a work order or a commission.
bool hasAIWork(const GameObject* object, int) {
    const AIController* controller = object->aiController.get();
    // A master plan of 0 or more, or any queued work order or commission, counts.
    return controller && (controller->masterPlan >= 0 || !controller->workOrders.empty() ||
                          !controller->commissions.empty());
}
using ValueAIControlled = ValueEveryResultIs<hasAIWork>;

// The playable size along one side in metres: the tiles inside the edge band.
float playableMetres(uint32_t tiles) {
    // The subtraction is done in signed 64 bits so that a side shorter than two edge bands gives a
    // negative size instead of an unsigned wrap. Example: 100 tiles with an edge of 8 give 84
    // tiles' worth of metres.
    return float(int64_t(tiles) - 2 * int64_t(terrain.edge)) * float(kTileSize);
}

class ValueMapWidth : public CValue {
public:
    // The size is read from the terrain at each evaluation, so it follows the map loaded at that
    // time, not at reading.
    float evaluate(const ScriptContext&) override { return playableMetres(terrain.width); }
};

ValuePtr readMapWidth(WordCursor&) {
    return std::make_unique<ValueMapWidth>();
}

class ValueMapDepth : public CValue {
public:
    float evaluate(const ScriptContext&) override { return playableMetres(terrain.height); }
};

ValuePtr readMapDepth(WordCursor&) {
    return std::make_unique<ValueMapDepth>();
}

// ---- CAN_AFFORD_COMMISSION, COULD_REACH, NUM_ORDERS ----

ValuePtr readCanAffordCommission(WordCursor& words) {
    // The commission must be declared; the finder is then read and dropped, and the value is
    // always 0.
    requireNext(words, gameSet.commissions);
    return fixedAfterFinder<0>(words);
}

ValuePtr readCouldReach(WordCursor& words) {
    // The word must name a character blueprint; both positions are read and dropped, and the value
    // is always 1.
    requireDefinition(kCharacter, words.take());
    readPosition(words);
    readPosition(words);
    return fixedValue(1.0f);
}

class ValueNumOrders : public CValue {
public:
    explicit ValueNumOrders(FinderPtr finder) : finder(std::move(finder)) {}
    float evaluate(const ScriptContext& context) override {
        GameObject* first = firstResult(*finder, context);
        // The length of the first result's order queue; no result gives 0.
        return first ? float(first->orderQueue.size()) : 0.0f;
    }

private:
    FinderPtr finder;
};

// ---- Unknown keywords ----

class ValueUnknown : public CValue {
public:
    explicit ValueUnknown(int name) : name(name) {}
    // Unknown keywords stop the program only when evaluated, so one in a formula that is never
    // evaluated does not stop it. at() checks the index.
    float evaluate(const ScriptContext&) override {
        FatalError("Value determinator %s is unknown.", gameSet.unknownValueNames.at(uint32_t(name)));
    }

private:
    int name;  // in the game set's unknown value names
};

// ---- The keyword table ----

struct ValueKeyword {
    const char* keyword;
    Reader read;
};

// Row order fixes each keyword's index: findValueKeyword builds its table from this array and
// readValue indexes back into it, so the two stay aligned whatever the order.
const ValueKeyword kValueKeywords[] = {
    {"CONSTANT", readConstant},
    {"DEFINED_VALUE", readDefinedValue},
    {"ITEM_VALUE", readItemValue},
    {"NUM_OBJECTS", readWithFinder<ValueNumObjects>},
    {"EQUATION_RESULT", readEquationResult},
    {"OBJECT_TYPE", readObjectType},
    {"OBJECT_CLASS", readObjectClass},
    {"OBJECT_ID", readObjectId},
    {"IS_SUBSET_OF", readIsSubsetOf},
    {"WATER_BENEATH", readWithFinder<ValueWaterBeneath>},
    {"BLUEPRINT_ITEM_VALUE", readBlueprintItemValue},
    {"DISTANCE_BETWEEN", readDistanceBetween},
    {"DIPLOMATIC_STATUS_AT_LEAST", readDiplomaticStatusAtLeast},
    {"CURRENTLY_DOING_ORDER", readCurrentlyDoingOrder},
    {"TOTAL_ITEM_VALUE", readTotalItemValue},
    {"HAS_APPEARANCE", readHasAppearance},
    {"CAN_REACH", readCanReach},
    {"SAME_PLAYER", readSamePlayer},
    {"ARE_ASSOCIATED", readAreAssociated},
    {"IS_IDLE", readWithFinder<ValueIsIdle>},
    {"IS_DISABLED", readWithFinder<ValueIsDisabled>},
    {"IS_MUSIC_PLAYING", fixedAfterFinder<1>},
    {"VALUE_TAG_INTERPRETATION", readValueTagInterpretation},
    {"TILE_ITEM", readTileItem},
    {"NUM_REFERENCERS", readNumReferencers},
    {"IS_ACCESSIBLE", fixedAfterTwoFinders<1>},
    {"HAS_DIRECT_LINE_OF_SIGHT_TO", readHasDirectLineOfSightTo},
    {"FINDER_RESULTS_COUNT", readFinderResultsCount},
    {"NUM_ASSOCIATES", readAssociationCount<ValueNumAssociates>},
    {"NUM_ASSOCIATORS", readAssociationCount<ValueNumAssociators>},
    {"INDEXED_ITEM_VALUE", readIndexedItemValue},
    {"ANGLE_BETWEEN", readAngleBetween},
    {"CURRENTLY_DOING_TASK", readCurrentlyDoingTask},
    {"IS_VISIBLE", fixedAfterTwoFinders<1>},
    {"IS_DISCOVERED", fixedAfterTwoFinders<1>},
    {"WITHIN_FORWARD_ARC", readWithinForwardArc},
    {"BUILDING_TYPE", readBuildingType},
    {"BUILDING_TYPE_OPERAND", readBuildingTypeOperand},
    {"AI_CONTROLLED", readWithFinder<ValueAIControlled>},
    {"MAP_WIDTH", readMapWidth},
    {"MAP_DEPTH", readMapDepth},
    {"GRADIENT_IN_FRONT", fixedAfterFinder<0>},
    {"CAN_AFFORD_COMMISSION", readCanAffordCommission},
    {"DISTANCE_BETWEEN_INCLUDING_RADIUS", readDistanceBetween},
    {"COULD_REACH", readCouldReach},
    {"NUM_ORDERS", readWithFinder<ValueNumOrders>},
    {"CAN_TRAVERSE_NEIGHBOURING_TILE", fixedAfterTwoFinders<1>},
};
// Adding or removing a row means changing this count, or the build fails.
static_assert(std::size(kValueKeywords) == 47);

int findValueKeyword(const char* word) {
    // Built once, at the first call, from the rows above; C++ runs a function-local static's
    // initialisation once even with several threads.
    static const RowKeywords table(kValueKeywords);
    return table.find(word);
}

}  // namespace

ValuePtr readValue(WordCursor& words) {
    // ReadNesting is held for the whole read, including the operand readers called below, which
    // may call readValue again.
    ReadNesting nesting;
    const char* word = words.take();
    int keyword = findValueKeyword(word);
    // An unknown keyword reads no operands; its name is remembered once in the game set's list and
    // the node keeps its index.
    if (keyword < 0) return std::make_unique<ValueUnknown>(rememberUnknownName(gameSet.unknownValueNames, word));
    return kValueKeywords[keyword].read(words);
}

float evaluateEquation(int equation, const ScriptContext& context) {
    // A negative or too large index gives 0, as does an empty root, so callers may pass -1 for an
    // undeclared equation.
    if (equation < 0 || size_t(equation) >= gameSet.equationRoots.size()) return 0.0f;
    CValue* root = gameSet.equationRoots[size_t(equation)].get();
    if (!root) return 0.0f;
    // The ScriptCall lives until the root's evaluation returns.
    ScriptCall call;
    return root->evaluate(context);
}
