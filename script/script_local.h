#pragma once
// What the script families' files share and the rest of the program does not see.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gameset/gameset.h"
#include "script/reading.h"
#include "text/keyword_table.h"
#include "script/script.h"
#include "world/world.h"

using ValuePtr = std::unique_ptr<CValue>;
using FinderPtr = std::unique_ptr<CFinder>;
using PositionPtr = std::unique_ptr<CPosition>;
// Finders share the values they hold with their duplicates: a value runs its own finders from
// start to end within one evaluation, so copies of a finder never meet inside one.
using SharedValue = std::shared_ptr<CValue>;

constexpr float kPi = 3.14159265358979323846f;

inline float truth(bool yes) {
    return yes ? 1.0f : 0.0f;
}

// A float truncated toward zero as an integer, saturating instead of overflowing; NaN gives 0.
inline int64_t truncated(float value) {
    if (!(value == value)) return 0;
    if (value >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18f) return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}
inline int truncatedInt(float value) {
    int64_t whole = truncated(value);
    if (whole > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (whole < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(whole);
}

// A copy of the context whose `self` (or other slot) is the object.
inline ScriptContext withSelf(const ScriptContext& context, const GameObject* object) {
    ScriptContext copy = context;
    copy.self = handleOf(object);
    return copy;
}
inline ScriptContext withCandidate(const ScriptContext& context, const GameObject* object) {
    ScriptContext copy = context;
    copy.candidate = handleOf(object);
    return copy;
}

// A new object of the blueprint below the parent, with a new id; a full object table is fatal.
GameObject* createScriptObject(CObjectDefinition& blueprint, GameObject& parent);

// The first result of a finder started in the context, or null.
inline GameObject* firstResult(CFinder& finder, const ScriptContext& context) {
    finder.start(context);
    return finder.next();
}

// Whether the finder yields at least one result and the test holds for every result; stops at the
// first result that fails.
template <class Test>
bool everyResult(CFinder& finder, const ScriptContext& context, Test&& test) {
    finder.start(context);
    GameObject* result = finder.next();
    if (!result) return false;
    for (; result; result = finder.next())
        if (!test(result)) return false;
    return true;
}

// The current task of the object's first order, or null.
inline const TaskInstance* currentTaskOf(const GameObject* object) {
    if (!object || object->orderQueue.empty()) return nullptr;
    return object->orderQueue.front().current();
}

// The squared distance on the ground plane (x and z).
inline float groundDistanceSquared(const Placement& a, const Placement& b) {
    float dx = a.position[0] - b.position[0];
    float dz = a.position[2] - b.position[2];
    return dx * dx + dz * dz;
}

// An object class named by its keyword (USER ... TERRAIN_ZONE); fatal "Something not found." for
// any other word.
int requireObjectClass(const char* word);
// A definition named by a class keyword and a name, both required.
CObjectDefinition* requireBlueprint(const char* classWord, const char* name);

// The task category of the object's current task, the order category of its first order, or -1.
int currentTaskCategory(const GameObject* object);

// A keyword table over the `keyword` member of a table's rows, looked up exactly.
class RowKeywords {
public:
    template <class Row, size_t N>
    explicit RowKeywords(const Row (&rows)[N]) : names(keywordsOf(rows)), table(names.data(), int(N)) {}
    // The row's index, or -1.
    int find(const char* word) const { return table.find(word); }

private:
    template <class Row, size_t N>
    static std::vector<const char*> keywordsOf(const Row (&rows)[N]) {
        std::vector<const char*> keywords;
        for (const Row& row : rows) keywords.push_back(row.keyword);
        return keywords;
    }
    std::vector<const char*> names;  // before the table, which points into it
    KeywordTable table;
};

// The unknown keywords of each family, each name once, in the order they were first read.
int rememberUnknownName(GrowStringList& names, const char* word);
