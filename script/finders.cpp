// Object finders: what a rule acts on or looks at, from the object itself to the best few
// candidates around it by a grade. One class per keyword in the order of the keyword table at the
// end of the file. Finders that gather results before yielding them keep handles, and finders that
// walk live lists re-check them at every step, so removing objects while a finder iterates never
// leaves it holding a dangling object.

#include <algorithm>
#include <cstring>

#include "script/script_local.h"
#include "shell/random.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

// Read by FinderTarget: while true, TARGET takes the context's target instead of the task's
// target.
bool commandSequenceSwitch = false;

namespace {

using InlineReader = FinderPtr (*)(WordCursor& words);
using CompoundReader = FinderPtr (*)(WordCursor& words, ScriptLines& lines);

bool usable(const GameObject* object) {
    // An object counts as usable with a disable count of zero or less and no terminated flag.
    return object->disableCount <= 0 && !(object->flags & kFlagTerminated);
}

// next() of the finders that pass over disabled and terminated objects.
GameObject* nextUsable(CFinder& finder) {
    // Calls fetch until it gives null or a usable object, so next() of these finders never yields
    // a disabled or terminated object while fetch() still may.
    for (;;) {
        GameObject* result = finder.fetch();
        if (!result || usable(result)) return result;
    }
}

FinderPtr duplicateOf(const FinderPtr& finder) {
    // A missing finder stays missing in the copy.
    return finder ? finder->duplicate() : nullptr;
}

std::vector<FinderPtr> duplicatesOf(const std::vector<FinderPtr>& finders) {
    std::vector<FinderPtr> copies;
    // Each copy is a deep copy made by the sub-finder's own duplicate().
    for (const FinderPtr& finder : finders) copies.push_back(finder->duplicate());
    return copies;
}

float evaluateShared(const SharedValue& value, const ScriptContext& context) {
    // An absent value counts as 0, so, for instance, a missing count or radius acts as zero.
    return value ? value->evaluate(context) : 0.0f;
}

// A finder that yields at most one object, worked out at start.
class SingleResultFinder : public CFinder {
public:
    GameObject* fetch() override {
        // Yields the start result at most once; `yielded` starts true, so fetching before any
        // start gives nothing.
        if (yielded) return nullptr;
        yielded = true;
        // Resolved at fetch time, so an object removed between start and fetch gives null.
        return resolve(result);
    }

protected:
    void startWith(ObjectHandle found) {
        // Subclasses call this from start with the one object they found, or an empty handle for
        // none.
        result = found;
        yielded = false;
    }

private:
    ObjectHandle result;
    bool yielded = true;
};

// A finder that yields, in order, objects it gathered at start as handles, passing over those
// that no longer exist.
class GatheringFinder : public CFinder {
public:
    GameObject* fetch() override {
        // `next_` moves past each entry it tries, so a vanished entry is passed over once and not
        // retried.
        while (next_ < gathered.size())
            if (GameObject* object = resolve(gathered[next_++])) return object;
        return nullptr;
    }

protected:
    void restart() {
        // Every gathering finder calls this first in start, so a restart never yields entries from
        // the previous run.
        gathered.clear();  // emptied, not freed: the buffer serves the next iteration
        next_ = 0;
    }
    // Filled by the subclass's start; fetch walks it from the front.
    std::vector<ObjectHandle> gathered;

private:
    size_t next_ = 0;
};

// ---- Nothing and unknown keywords ----

class FinderNothing : public CFinder {
public:
    // Always empty; readSubFinder also gives it when a definition block ends before an expected
    // sub-finder line.
    FinderPtr duplicate() const override { return std::make_unique<FinderNothing>(); }
    void start(const ScriptContext&) override {}
    GameObject* fetch() override { return nullptr; }
};

class FinderUnknown : public CFinder {
public:
    explicit FinderUnknown(int name) : name(name) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderUnknown>(name); }
    // Reading a script with an unknown finder does not fail; the error comes only when that finder
    // is started.
    void start(const ScriptContext&) override {
        FatalError("Object finder %s is unknown.", gameSet.unknownFinderNames.at(uint32_t(name)));
    }
    GameObject* fetch() override { FatalError("Cannot get an object from a finder of unknown type."); }

private:
    // Index returned by rememberUnknownName, used to print the name in the error.
    int name;  // in the game set's unknown finder names
};

FinderPtr unknownFinder(const char* word) {
    // The word's name is kept in the game set so the fatal message can name it later.
    return std::make_unique<FinderUnknown>(rememberUnknownName(gameSet.unknownFinderNames, word));
}

// ---- SPECIFIC_ID ----

class FinderSpecificID : public SingleResultFinder {
public:
    explicit FinderSpecificID(int64_t id) : id(id) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderSpecificID>(id); }
    void start(const ScriptContext&) override {
        // Ids outside 0..UINT32_MAX find nothing rather than wrapping; -1 and 4294967296 both
        // yield no object.
        bool valid = id >= 0 && id <= int64_t(UINT32_MAX);
        startWith(handleOf(valid ? findObjectById(uint32_t(id)) : nullptr));
    }
    GameObject* next() override { return nextUsable(*this); }

private:
    int64_t id;
};

FinderPtr readSpecificID(WordCursor& words) {
    return std::make_unique<FinderSpecificID>(parseInt64(words.take()));
}

// ---- SELF and the other context slots ----

template <ObjectHandle ScriptContext::*Slot>
class FinderSlot : public SingleResultFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderSlot>(); }
    // The handle is copied from the chosen context slot at start, so later changes to the context
    // do not affect this run.
    void start(const ScriptContext& context) override { startWith(context.*Slot); }
};

using FinderSelf = FinderSlot<&ScriptContext::self>;
using FinderSequenceExecutor = FinderSlot<&ScriptContext::sequenceExecutor>;
using FinderCreator = FinderSlot<&ScriptContext::creator>;
using FinderCandidate = FinderSlot<&ScriptContext::candidate>;
using FinderPackageSender = FinderSlot<&ScriptContext::packageSender>;
using FinderOrderGiver = FinderSlot<&ScriptContext::orderGiver>;
using FinderChainOriginalSelf = FinderSlot<&ScriptContext::chainOriginalSelf>;
using FinderPackageRelatedParty = FinderSlot<&ScriptContext::packageRelatedParty>;

template <class Finder>
FinderPtr readPlain(WordCursor&) {
    return std::make_unique<Finder>();
}

// ---- TARGET, PLAYER, CONTROLLER ----

// While a command's start sequence runs, the context's target; otherwise the target of the current
// task of `self`'s first order.
class FinderTarget : public SingleResultFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderTarget>(); }
    void start(const ScriptContext& context) override {
        if (commandSequenceSwitch) {
            startWith(context.target);
            return;
        }
        const TaskInstance* task = currentTaskOf(resolve(context.self));
        // Without a current task there is no target and the finder yields nothing.
        startWith(task ? task->target : ObjectHandle{});
    }
};

class FinderPlayer : public SingleResultFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderPlayer>(); }
    void start(const ScriptContext& context) override {
        GameObject* self = resolve(context.self);
        // The player is the handle stored on `self`; no `self` gives no result.
        startWith(self ? self->player : ObjectHandle{});
    }
};

class FinderController : public SingleResultFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderController>(); }
    void start(const ScriptContext& context) override {
        GameObject* self = resolve(context.self);
        // CONTROLLER is the parent of `self`.
        startWith(handleOf(self ? self->parent : nullptr));
    }
};

// ---- ALIAS, ASSOCIATES, ASSOCIATORS ----

class FinderAlias : public CFinder {
public:
    explicit FinderAlias(int alias) : alias(alias) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderAlias>(alias); }
    // Only the position is reset; the members come from the world's live alias list at each fetch.
    void start(const ScriptContext&) override { index = 0; }
    // The member list may change while the finder iterates; it is read afresh at every step.
    GameObject* fetch() override {
        // An alias with no member list in the world yields nothing.
        if (size_t(alias) >= world.aliasMembers.size()) return nullptr;
        const std::vector<ObjectHandle>& members = world.aliasMembers[size_t(alias)];
        while (index < members.size())
            if (GameObject* member = resolve(members[index++])) return member;
        return nullptr;
    }
    GameObject* next() override { return nextUsable(*this); }

private:
    int alias;
    size_t index = 0;
};

FinderPtr readAlias(WordCursor& words) {
    // requireName turns the word into an alias index.
    return std::make_unique<FinderAlias>(requireName(gameSet.aliases, words.take()));
}

// The association lists of `self` in one category, read afresh at every step.
class AssociationFinder : public CFinder {
public:
    explicit AssociationFinder(int category) : category(category) {}
    // Only the handle of `self` is kept; the owner and its list are looked up at every step.
    void start(const ScriptContext& context) override {
        self = context.self;
        index = 0;
    }

protected:
    // The next object of the list whose other side the accessor gives, or null.
    template <class Lists>
    GameObject* nextOf(Lists&& listsOf) {
        GameObject* owner = resolve(self);
        // If `self` has gone, the iteration ends.
        if (!owner) return nullptr;
        const std::vector<GameObject*>& list = listsOf(owner, category);
        // The position counts into the list as it stands now, so changes to the list between steps
        // shift what comes next.
        return index < list.size() ? list[index++] : nullptr;
    }
    // Index of the associate category that picks one association list.
    int category;

private:
    ObjectHandle self;
    size_t index = 0;
};

class FinderAssociates : public AssociationFinder {
public:
    using AssociationFinder::AssociationFinder;
    FinderPtr duplicate() const override { return std::make_unique<FinderAssociates>(category); }
    // Walks the objects `self` associates with in the category.
    GameObject* fetch() override { return nextOf(associatesOf); }
    GameObject* next() override { return nextUsable(*this); }
};

class FinderAssociators : public AssociationFinder {
public:
    using AssociationFinder::AssociationFinder;
    FinderPtr duplicate() const override { return std::make_unique<FinderAssociators>(category); }
    // Walks the objects that associate with `self`, the reverse side of ASSOCIATES.
    GameObject* fetch() override { return nextOf(associatorsOf); }
    GameObject* next() override { return nextUsable(*this); }
};

template <class Finder>
FinderPtr readByCategory(WordCursor& words) {
    // The one operand is the category name.
    return std::make_unique<Finder>(requireName(gameSet.associateCategories, words.take()));
}

// ---- PLAYERS, LEVEL ----

class FinderPlayers : public CFinder {
public:
    explicit FinderPlayers(int equation) : equation(equation) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderPlayers>(equation); }
    void start(const ScriptContext& startContext) override {
        // The whole context is kept so every fetch can evaluate the equation with a different
        // candidate.
        context = startContext;
        index = 0;
    }
    GameObject* fetch() override {
        // Only the level's direct children are walked, and only those of the player class are
        // tested; without a level nothing is found.
        while (world.level && index < world.level->children.size()) {
            GameObject* child = world.level->children[index++];
            if (child->objectClass() != kPlayer) continue;
            // The equation may not change the world, so the child stays valid meanwhile.
            if (evaluateEquation(equation, withCandidate(context, child)) > 0.0f) return child;
        }
        return nullptr;
    }

private:
    int equation;
    ScriptContext context;
    size_t index = 0;
};

FinderPtr readPlayers(WordCursor& words) {
    // The one operand is an equation name.
    return std::make_unique<FinderPlayers>(requireName(gameSet.equations, words.take()));
}

class FinderLevel : public SingleResultFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderLevel>(); }
    // The world's level object, or nothing when there is none.
    void start(const ScriptContext&) override { startWith(handleOf(world.level)); }
};

// ---- TILE_RADIUS, METRE_RADIUS, NEAREST_TO_SATISFY ----

// The objects on the tiles of the square of half-size h tiles around (x, z), row by row and
// column by column, each tile's list in its order; tiles outside the playable area are skipped.
void gatherSquare(const Placement& centre, int64_t h, std::vector<ObjectHandle>& out) {
    const TileGrid& grid = world.tileGrid;
    // No grid, or a negative half-size, gathers nothing.
    if (!grid.exists || h < 0) return;
    // The centre tile is found from the x position for the column and the z position for the row.
    int64_t column = truncated(centre.position[0] / float(kTileSize));
    int64_t row = truncated(centre.position[2] / float(kTileSize));
    h = std::min<int64_t>(h, int64_t(1) << 32);  // no grid is wider, and centre ± h cannot overflow
    // Example: centre tile row 5, column 3, h = 1 covers rows 4..6 and columns 2..4, nine tiles;
    // at row 0 the rows clip to 0..1.
    int64_t firstRow = std::max<int64_t>(row - h, 0), lastRow = std::min<int64_t>(row + h, grid.rows - 1);
    int64_t firstColumn = std::max<int64_t>(column - h, 0);
    int64_t lastColumn = std::min<int64_t>(column + h, grid.columns - 1);
    // Tiles are stored row-major, so tile (r, c) is at c + r * columns; each tile's objects are
    // followed through their tile links.
    for (int64_t r = firstRow; r <= lastRow; ++r)
        for (int64_t c = firstColumn; c <= lastColumn; ++c)
            for (GameObject* object = world.tileGrid.tiles[size_t(c + r * grid.columns)].objects.first; object;
                 object = object->tileLinks.next)
                out.push_back(handleOf(object));
}

class FinderTileRadius : public GatheringFinder {
public:
    explicit FinderTileRadius(SharedValue radius) : radius(std::move(radius)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderTileRadius>(radius); }
    void start(const ScriptContext& context) override {
        restart();
        // The radius is in tiles, evaluated afresh at every start and truncated; 2.7 gives h = 2
        // and a 5 by 5 square.
        int64_t h = truncated(evaluateShared(radius, context));
        self = context.self;
        // Without `self` there is no centre tile, and nothing around it.
        if (GameObject* centre = resolve(self)) gatherSquare(centre->placement, h, gathered);
    }
    GameObject* fetch() override {
        for (;;) {
            GameObject* object = GatheringFinder::fetch();
            // `self` sits on its own centre tile and is left out of the results.
            if (!object || handleOf(object) != self) return object;
        }
    }
    // Disabled and terminated objects are passed over.
    GameObject* next() override { return nextUsable(*this); }

private:
    SharedValue radius;
    ObjectHandle self;
};

FinderPtr readTileRadius(WordCursor& words) {
    return std::make_unique<FinderTileRadius>(readValue(words));
}

// Who counts as a match around `self`: a relation between players, and a class of objects.
struct RelationFilter {
    // The relation compares the players of the object and of `self` (or the chain's original
    // self); the type picks object classes.
    enum Relation { kAnyRelation, kSamePlayer, kAllied, kEnemy } relation = kAnyRelation;
    bool original = false;  // compare with chainOriginalSelf instead of self
    enum Type { kAnyType, kBuildings, kCharacters, kCharactersAndBuildings } type = kAnyType;

    bool passes(const GameObject* object, const GameObject* compared) const {
        // The relation is checked first; an object failing it is not looked at by class.
        if (relation != kAnyRelation && !relatedAsAsked(object, compared)) return false;
        int objectClass = object->objectClass();
        switch (type) {
            case kBuildings: return objectClass == kBuilding;
            case kCharacters: return objectClass == kCharacter;
            case kCharactersAndBuildings: return objectClass == kBuilding || objectClass == kCharacter;
            default: return true;
        }
    }

private:
    bool relatedAsAsked(const GameObject* object, const GameObject* compared) const {
        GameObject* a = resolve(object->player);
        // Either side without a resolvable player fails every relation.
        GameObject* b = compared ? resolve(compared->player) : nullptr;
        if (!a || !b) return false;
        switch (relation) {
            case kSamePlayer: return a == b;
            // Same player or diplomatic status 0 counts as allied; an enemy needs different
            // players and status 2 or more, so status 1 is neither.
            case kAllied: return a == b || getDiplomaticStatus(a, b) == 0;
            default: return a != b && getDiplomaticStatus(a, b) >= 2;
        }
    }
};

// Any number of filter words after a finder's operands; a later word overrides an earlier one of
// its group.
RelationFilter readFilterWords(WordCursor& words) {
    struct FilterWord {
        const char* word;
        // Relation words set both the relation and `original`; type words set only the type.
        int relation;  // -1: a type word
        bool original;
        int type;
    };
    static constexpr FilterWord kWords[] = {
        {"SAME_PLAYER_UNITS", RelationFilter::kSamePlayer, false, 0},
        {"ALLIED_UNITS", RelationFilter::kAllied, false, 0},
        {"ENEMY_UNITS", RelationFilter::kEnemy, false, 0},
        {"ORIGINAL_SAME_PLAYER_UNITS", RelationFilter::kSamePlayer, true, 0},
        {"ORIGINAL_ALLIED_UNITS", RelationFilter::kAllied, true, 0},
        {"ORIGINAL_ENEMY_UNITS", RelationFilter::kEnemy, true, 0},
        {"BUILDINGS_ONLY", -1, false, RelationFilter::kBuildings},
        {"CHARACTERS_ONLY", -1, false, RelationFilter::kCharacters},
        {"CHARACTERS_AND_BUILDINGS_ONLY", -1, false, RelationFilter::kCharactersAndBuildings},
    };
    RelationFilter filter;
    for (;;) {
        const FilterWord* found = nullptr;
        for (const FilterWord& entry : kWords)
            if (std::strcmp(words.peek(), entry.word) == 0) found = &entry;
        // The first word that is no filter word stops the scan and is left for the caller.
        if (!found || words.atEnd()) return filter;
        words.take();
        // Example: ENEMY_UNITS BUILDINGS_ONLY ORIGINAL_ALLIED_UNITS ends as allied, compared with
        // the original self, buildings only.
        if (found->relation >= 0) {
            filter.relation = RelationFilter::Relation(found->relation);
            filter.original = found->original;
        } else {
            filter.type = RelationFilter::Type(found->type);
        }
    }
}

class FinderMetreRadius : public GatheringFinder {
public:
    FinderMetreRadius(SharedValue radius, RelationFilter filter) : radius(std::move(radius)), filter(filter) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderMetreRadius>(radius, filter); }
    void start(const ScriptContext& context) override {
        restart();
        float r = evaluateShared(radius, context);
        self = context.self;
        // ORIGINAL_ filter words compare with the chain's original self instead of `self`.
        compared = filter.original ? context.chainOriginalSelf : context.self;
        GameObject* centre = resolve(self);
        // Without `self` there is no centre; restart has already emptied the list, so nothing is
        // yielded.
        if (!centre) return;
        centreAt = centre->placement;
        // Squared limit, compared with the squared ground distance, so an object exactly at the
        // radius is left out.
        limit = r * r;
        // The radius in metres becomes a half-size in whole tiles; the square is then trimmed to
        // the circle in fetch.
        gatherSquare(centreAt, truncated(r / float(kTileSize)), gathered);
    }
    GameObject* fetch() override {
        while (GameObject* object = GatheringFinder::fetch()) {
            // `self` is left out, and the compared object is resolved afresh at each step.
            if (handleOf(object) == self || !filter.passes(object, resolve(compared))) continue;
            if (groundDistanceSquared(object->placement, centreAt) < limit) return object;
        }
        return nullptr;
    }
    // Disabled and terminated objects are passed over.
    GameObject* next() override { return nextUsable(*this); }

private:
    SharedValue radius;
    RelationFilter filter;
    ObjectHandle self, compared;
    Placement centreAt;
    float limit = 0.0f;
};

FinderPtr readMetreRadius(WordCursor& words) {
    // The radius is read first; the filter words after it belong to this finder.
    ValuePtr radius = readValue(words);
    return std::make_unique<FinderMetreRadius>(std::move(radius), readFilterWords(words));
}

// The radius counts as tiles for the square (five times wider than in metres) and as metres for
// the distance.
class FinderNearestToSatisfy : public SingleResultFinder {
public:
    FinderNearestToSatisfy(SharedValue condition, SharedValue radius)
        : condition(std::move(condition)), radius(std::move(radius)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderNearestToSatisfy>(condition, radius); }
    void start(const ScriptContext& context) override {
        float r = evaluateShared(radius, context);
        ObjectHandle answer;
        GameObject* self = resolve(context.self);
        if (self) {
            Placement centre = self->placement;
            // Only objects strictly nearer than r can win; on equal distances the earlier one
            // stays.
            float best = r * r;
            // Taken out of the finder while in use: the condition may lead back into this finder.
            std::vector<ObjectHandle> candidates = std::move(spare);
            candidates.clear();
            // The radius is used unchanged as the tile half-size, as the class comment says.
            gatherSquare(centre, truncated(r), candidates);
            for (ObjectHandle handle : candidates) {
                GameObject* object = resolve(handle);
                if (!object || handle == context.self) continue;
                // The condition is evaluated with `candidate` set to the object; an object passes
                // only when it is above zero.
                if (!(evaluateShared(condition, withCandidate(context, object)) > 0.0f)) continue;
                float distance = groundDistanceSquared(object->placement, centre);
                if (distance < best) {
                    best = distance;
                    answer = handle;
                }
            }
            // The buffer goes back for the next start, its contents no longer needed.
            spare = std::move(candidates);
        }
        // Without `self`, or with no object passing, the result is empty.
        startWith(answer);
    }

private:
    SharedValue condition, radius;
    std::vector<ObjectHandle> spare;
};

FinderPtr readNearestToSatisfy(WordCursor& words) {
    // The condition comes before the radius on the line.
    ValuePtr condition = readValue(words);
    return std::make_unique<FinderNearestToSatisfy>(std::move(condition), readValue(words));
}

class FinderDisabledAssociates : public AssociationFinder {
public:
    using AssociationFinder::AssociationFinder;
    FinderPtr duplicate() const override { return std::make_unique<FinderDisabledAssociates>(category); }
    GameObject* fetch() override {
        // Only associates whose disable count is above zero are yielded.
        while (GameObject* associate = nextOf(associatesOf))
            if (associate->disableCount > 0) return associate;
        return nullptr;
    }
};

// ---- GRADE_SELECT, GRADE_SELECT_CANDIDATES ----

// The sub-finder's results ordered by a grade, best first; equal grades keep their arrival order.
class FinderGradeSelectCandidates : public CFinder {
public:
    // The grade is the equation when it is 0 or more, else the value.
    FinderGradeSelectCandidates(bool highest, int equation, SharedValue grade, SharedValue count, FinderPtr sub)
        : highest(highest), equation(equation), grade(std::move(grade)), count(std::move(count)),
          sub(std::move(sub)) {}
    FinderPtr duplicate() const override {
        // The sub-finder is copied deeply so the copy ranks independently.
        return std::make_unique<FinderGradeSelectCandidates>(highest, equation, grade, count, sub->duplicate());
    }
    void start(const ScriptContext& context) override {
        // A missing count, or one of zero or less, yields every ranked result.
        int64_t limit = count ? truncated(count->evaluate(context)) : 0;
        // Taken out of the finder while it fills: the grades may lead back into this finder.
        std::vector<ObjectHandle> list = std::move(ranked);
        list.clear();
        sub->start(context);
        while (GameObject* result = sub->next()) insert(list, result, context);
        ranked = std::move(list);
        // Example: count 2 over five ranked results yields the best two.
        remaining = limit > 0 ? limit : INT64_MAX;
        index = 0;
    }
    GameObject* fetch() override {
        while (remaining > 0 && index < ranked.size()) {
            --remaining;  // a vanished entry still uses up one of the count
            if (GameObject* object = resolve(ranked[index++])) return object;
        }
        return nullptr;
    }

private:
    float gradeOf(ObjectHandle object, const ScriptContext& context) const {
        ScriptContext graded = context;
        // The grade sees the object as `candidate`.
        graded.candidate = object;
        return equation >= 0 ? evaluateEquation(equation, graded) : evaluateShared(grade, graded);
    }
    // Before the first entry the result beats strictly, else at the end.
    void insert(std::vector<ObjectHandle>& list, GameObject* result, const ScriptContext& context) const {
        ObjectHandle handle = handleOf(result);
        // The first entry is stored without being graded.
        if (list.empty()) {
            list.push_back(handle);
            return;
        }
        float own = gradeOf(handle, context);
        size_t position = 0;
        for (; position < list.size(); ++position) {
            // Every entry is graded again for each insertion, so the grades must not depend on
            // insertion order. Example with BY_HIGHEST and grades arriving 3, 5, 3: [3], then [5,
            // 3], then the second 3 beats neither and goes last.
            float theirs = gradeOf(list[position], context);
            if (highest ? own > theirs : own < theirs) break;
        }
        list.insert(list.begin() + ptrdiff_t(position), handle);
    }

    bool highest;
    int equation;
    SharedValue grade, count;
    FinderPtr sub;
    std::vector<ObjectHandle> ranked;
    size_t index = 0;
    int64_t remaining = 0;
};

bool readDirection(WordCursor& words) {
    // BY_HIGHEST in any case picks highest first; any other word picks lowest first.
    return equalsIgnoringCase(words.take(), "BY_HIGHEST");
}

// A sub-finder line of a definition; a missing one (the block's end came first) yields nothing.
FinderPtr readSubFinder(ScriptLines& lines) {
    FinderPtr sub = readFinderDefinitionLine(lines);
    // A missing sub-finder line gives FinderNothing, so ranking finds nothing rather than failing.
    return sub ? std::move(sub) : std::make_unique<FinderNothing>();
}

FinderPtr readGradeSelect(WordCursor& words, ScriptLines& lines) {
    bool highest = readDirection(words);
    int equation = requireName(gameSet.equations, words.take());
    // The count is optional and read only when words remain.
    SharedValue count = words.atEnd() ? nullptr : SharedValue(readValue(words));
    return std::make_unique<FinderGradeSelectCandidates>(highest, equation, nullptr, std::move(count),
                                                         readSubFinder(lines));
}

FinderPtr readGradeSelectCandidates(WordCursor& words, ScriptLines& lines) {
    bool highest = readDirection(words);
    SharedValue grade = readValue(words);
    // Unlike GRADE_SELECT, both the grade value and the count value must be given.
    SharedValue count = readValue(words);
    return std::make_unique<FinderGradeSelectCandidates>(highest, -1, std::move(grade), std::move(count),
                                                         readSubFinder(lines));
}

// ---- REFERENCERS, ORDER_GIVER ... BEING_TRANSFERRED_TO_ME, DISCOVERED_UNITS, USER ----

class FinderReferencers : public GatheringFinder {
public:
    explicit FinderReferencers(int category) : category(category) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderReferencers>(category); }
    void start(const ScriptContext& context) override {
        restart();
        GameObject* self = resolve(context.self);
        if (!self) return;
        // The referencers of `self` whose current task is in the category are gathered as handles
        // at start.
        for (GameObject* referencer = self->referencers.first; referencer; referencer = referencer->referenceLinks.next)
            if (currentTaskCategory(referencer) == category) gathered.push_back(handleOf(referencer));
    }

private:
    int category;
};

FinderPtr readReferencers(WordCursor& words) {
    // The one operand is a task category name.
    return std::make_unique<FinderReferencers>(requireName(gameSet.taskCategories, words.take()));
}

class FinderBeingTransferredToMe : public FinderNothing {
public:
    explicit FinderBeingTransferredToMe(FinderPtr unused) : unused(std::move(unused)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderBeingTransferredToMe>(duplicateOf(unused)); }

private:
    FinderPtr unused;
};

FinderPtr readBeingTransferredToMe(WordCursor& words) {
    return std::make_unique<FinderBeingTransferredToMe>(readFinder(words));
}

class FinderDiscoveredUnits : public FinderNothing {
public:
    explicit FinderDiscoveredUnits(RelationFilter filter) : filter(filter) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderDiscoveredUnits>(filter); }
    GameObject* next() override { return nextUsable(*this); }

private:
    RelationFilter filter;
};

FinderPtr readDiscoveredUnits(WordCursor& words) {
    return std::make_unique<FinderDiscoveredUnits>(readFilterWords(words));
}

class FinderUser : public FinderNothing {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderUser>(); }
};

// ---- AG_SELECTION ----

// The editor's selection in order; an entry that no longer resolves ends the iteration.
class FinderAgSelection : public CFinder {
public:
    FinderPtr duplicate() const override { return std::make_unique<FinderAgSelection>(); }
    // Only the position is reset; the selection list is read live at every fetch.
    void start(const ScriptContext&) override { index = 0; }
    GameObject* fetch() override {
        if (index >= world.editorSelection.size()) return nullptr;
        GameObject* object = resolve(world.editorSelection[index++]);
        if (!object) index = world.editorSelection.size();
        return object;
    }

private:
    size_t index = 0;
};

// ---- UNION, CHAIN, ALTERNATIVE ----

// n, then n sub-finder lines.
std::vector<FinderPtr> readSubFinders(WordCursor& words, ScriptLines& lines) {
    // A negative count reads no lines; if the block ends early, the remaining subs are
    // FinderNothing, so "3" with two lines left gives a third sub that yields nothing.
    int count = std::max(parseInt(words.take()), 0);
    std::vector<FinderPtr> subs;
    for (int i = 0; i < count; ++i) subs.push_back(readSubFinder(lines));
    return subs;
}

class FinderUnion : public CFinder {
public:
    explicit FinderUnion(std::vector<FinderPtr> subs) : subs(std::move(subs)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderUnion>(duplicatesOf(subs)); }
    void start(const ScriptContext& context) override {
        // All sub-finders are started together before any result is taken.
        for (FinderPtr& sub : subs) sub->start(context);
        current = 0;
        yielded.clear();
    }
    GameObject* fetch() override {
        while (current < subs.size()) {
            // Subs are used up one after another, in their order.
            GameObject* result = subs[current]->next();
            if (!result) {
                ++current;
                continue;
            }
            ObjectHandle handle = handleOf(result);
            // An object found by an earlier sub, or earlier by the same sub, is yielded only once.
            if (std::find(yielded.begin(), yielded.end(), handle) != yielded.end()) continue;
            yielded.push_back(handle);
            return result;
        }
        return nullptr;
    }

private:
    std::vector<FinderPtr> subs;
    size_t current = 0;
    std::vector<ObjectHandle> yielded;
};

FinderPtr readUnion(WordCursor& words, ScriptLines& lines) {
    return std::make_unique<FinderUnion>(readSubFinders(words, lines));
}

// Each sub-finder runs once for every object the previous one found, starting from `self`; the
// results are the last step's objects in order of first insertion.
class FinderChain : public CFinder {
public:
    explicit FinderChain(std::vector<FinderPtr> subs) : subs(std::move(subs)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderChain>(duplicatesOf(subs)); }
    void start(const ScriptContext& context) override {
        ScriptContext chained = context;
        // Every step sees the chain's starting object as `chainOriginalSelf`.
        chained.chainOriginalSelf = context.self;
        // Built in lists taken out of the finder (their buffers reused), because an equation run by
        // a sub-finder may lead back into this finder.
        std::vector<ObjectHandle> current = std::move(results), following = std::move(spare);
        // The first step starts from `self` alone; with no subs, `self` is the only result.
        current.assign(1, context.self);
        for (FinderPtr& sub : subs) {
            following.clear();
            for (ObjectHandle object : current) {
                chained.self = object;
                // Each sub is restarted once per object found by the previous step, with that
                // object as `self`.
                sub->start(chained);
                while (GameObject* result = sub->next()) {
                    ObjectHandle handle = handleOf(result);
                    if (std::find(following.begin(), following.end(), handle) == following.end())
                        following.push_back(handle);
                }
            }
            // Example with subs ASSOCIATES then PLAYER: self finds A and B, both have player P, so
            // the results are [P]. A step that finds nothing leaves every later step nothing to
            // start from.
            std::swap(current, following);
        }
        // After the last swap `current` holds the final results and `following` holds a spent
        // buffer, kept for the next start.
        results = std::move(current);
        spare = std::move(following);
        position = 0;
    }
    // A gathered object that no longer exists ends the iteration.
    GameObject* fetch() override {
        if (position >= results.size()) return nullptr;
        GameObject* object = resolve(results[position++]);
        if (!object) position = results.size();
        return object;
    }

private:
    std::vector<FinderPtr> subs;
    std::vector<ObjectHandle> results, spare;
    size_t position = 0;
};

FinderPtr readChain(WordCursor& words, ScriptLines& lines) {
    return std::make_unique<FinderChain>(readSubFinders(words, lines));
}

// The results of the first sub-finder that yields any.
class FinderAlternative : public CFinder {
public:
    explicit FinderAlternative(std::vector<FinderPtr> subs) : subs(std::move(subs)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderAlternative>(duplicatesOf(subs)); }
    void start(const ScriptContext& context) override {
        chosen = nullptr;
        pending = {};
        // Subs are started in order until one yields; later subs are not started.
        for (FinderPtr& sub : subs) {
            sub->start(context);
            if (GameObject* first = sub->next()) {
                // A pointer into `subs`, which this finder owns, so it stays valid while the
                // finder lives.
                chosen = sub.get();
                // The first result was already taken from the sub, so it is kept to hand out
                // before the sub's further results.
                pending = handleOf(first);
                return;
            }
        }
    }
    GameObject* fetch() override {
        // The stored first result is handed out once; if it has gone, the sub's later results
        // follow.
        if (!pending.empty()) {
            ObjectHandle first = pending;
            pending = {};
            if (GameObject* object = resolve(first)) return object;
        }
        return chosen ? chosen->next() : nullptr;
    }

private:
    std::vector<FinderPtr> subs;
    CFinder* chosen = nullptr;
    ObjectHandle pending;  // the chosen sub-finder's first result, found at start
};

FinderPtr readAlternative(WordCursor& words, ScriptLines& lines) {
    return std::make_unique<FinderAlternative>(readSubFinders(words, lines));
}

// ---- RESULTS ----

// The results of a named object finder definition, through a copy of its own made at the first
// start, so that nested and repeated uses of one definition do not disturb each other.
class FinderResults : public CFinder {
public:
    explicit FinderResults(int definition) : definition(definition) {}
    // The duplicate holds no copy yet; it makes its own at its first start.
    FinderPtr duplicate() const override { return std::make_unique<FinderResults>(definition); }
    void start(const ScriptContext& context) override {
        ScriptCall call;
        // The copy is made once and reused on later starts; a definition without a root makes
        // none, and the finder then yields nothing.
        if (!copy) {
            const FinderPtr& root = gameSet.finderRoots[size_t(definition)];
            if (!root) return;
            copy = root->duplicate();
        }
        copy->start(context);
    }
    GameObject* fetch() override { return copy ? copy->fetch() : nullptr; }
    // Both calls go to the copy, so its own passing over of disabled objects applies.
    GameObject* next() override { return copy ? copy->next() : nullptr; }

private:
    int definition;
    FinderPtr copy;
};

FinderPtr readResults(WordCursor& words) {
    if (words.atEnd()) {
        printTrace("WARNING: FINDER_RESULTS without argument!\n");
        return std::make_unique<FinderNothing>();
    }
    int definition = findName(gameSet.finderDefinitions, words.take());
    // An unknown definition name yields nothing, with no warning.
    if (definition < 0) return std::make_unique<FinderNothing>();
    return std::make_unique<FinderResults>(definition);
}

// ---- SUBORDINATES ----

// For each result of the sub-finder: the result itself when it is a building, character,
// container, marker or prop, then the objects below it that match, depth first, each before its
// children. The walk keeps handles and child positions, so objects removed meanwhile are left out.
class FinderSubordinates : public CFinder {
public:
    struct Options {
        // An equation, class or blueprint of -1 or null means the option is not given.
        int equation = -1;
        int objectClass = -1;
        bool blueprintGiven = false;
        const CObjectDefinition* blueprint = nullptr;  // null: nothing matches by blueprint
        bool immediateLevel = false;
    };
    FinderSubordinates(Options options, FinderPtr sub) : options(options), sub(std::move(sub)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderSubordinates>(options, sub->duplicate()); }
    void start(const ScriptContext& startContext) override {
        context = startContext;
        // A fresh walk; the sub-finder is restarted to give new roots.
        walk.clear();
        sub->start(startContext);
    }
    GameObject* fetch() override {
        for (;;) {
            // With the walk empty, the next root comes from the sub-finder; it is pushed even when
            // it is not yielded, so its children are still walked.
            if (walk.empty()) {
                GameObject* root = sub->next();
                if (!root) return nullptr;
                walk.push_back({handleOf(root), 0});
                if (yieldsItself(root)) return root;
                continue;
            }
            Step& step = walk.back();
            GameObject* object = resolve(step.object);
            // A removed object, or one whose children are all done, is popped and the parent
            // carries on.
            if (!object || step.nextChild >= object->children.size()) {
                walk.pop_back();
                continue;
            }
            // The child position moves on before the child is pushed, so the parent resumes after
            // this child.
            GameObject* child = object->children[step.nextChild++];
            // IMMEDIATE_LEVEL keeps the walk to the roots' direct children.
            if (!options.immediateLevel) walk.push_back({handleOf(child), 0});
            // A child is pushed whether or not it matches. Example: root building R with child A
            // of another class and grandchild B that matches gives R, then B.
            if (matches(child)) return child;
        }
    }
    GameObject* next() override { return nextUsable(*this); }

private:
    struct Step {
        ObjectHandle object;
        size_t nextChild;
    };
    static bool yieldsItself(const GameObject* object) {
        // Roots are not tested against the options; only their class decides whether they are
        // yielded.
        int objectClass = object->objectClass();
        return objectClass == kBuilding || objectClass == kCharacter || objectClass == kContainer ||
               objectClass == kMarker || objectClass == kProp;
    }
    bool matches(GameObject* object) {
        // The class is checked first; an equation, when given, decides alone and the blueprint is
        // then ignored.
        if (options.objectClass >= 0 && object->objectClass() != options.objectClass) return false;
        if (options.equation >= 0) return evaluateEquation(options.equation, withCandidate(context, object)) > 0.0f;
        // BY_BLUEPRINT whose blueprint was not found matches nothing.
        if (options.blueprintGiven) return options.blueprint && object->definition == options.blueprint;
        return true;
    }

    Options options;
    FinderPtr sub;
    ScriptContext context;
    std::vector<Step> walk;
};

FinderPtr readSubordinates(WordCursor& words, ScriptLines& lines) {
    FinderSubordinates::Options options;
    std::string blueprintName;
    // Options come in any order, each taking its operand word.
    while (!words.atEnd()) {
        const char* option = words.take();
        if (equalsIgnoringCase(option, "BY_EQUATION")) {
            options.equation = requireName(gameSet.equations, words.take());
        } else if (equalsIgnoringCase(option, "OF_CLASS")) {
            options.objectClass = requireObjectClass(words.take());
        } else if (equalsIgnoringCase(option, "BY_BLUEPRINT")) {
            options.blueprintGiven = true;
            blueprintName = words.take();
        } else if (equalsIgnoringCase(option, "IMMEDIATE_LEVEL")) {
            options.immediateLevel = true;
        }
        // Other words are passed over.
    }
    // The blueprint is named in the class OF_CLASS gives, which may come later on the line.
    if (options.blueprintGiven && options.objectClass >= 0) {
        int definition = findDefinition(options.objectClass, blueprintName);
        if (definition >= 0) options.blueprint = &gameSet.definitions[size_t(definition)];
    }
    return std::make_unique<FinderSubordinates>(options, readSubFinder(lines));
}

// ---- FILTER, FILTER_FIRST, FILTER_CANDIDATES ----

// The sub-finder's results for which the equation holds with `candidate` = the result; with a
// count, at most that many (a negative count means no limit).
class FinderFilter : public CFinder {
public:
    FinderFilter(int equation, SharedValue count, FinderPtr sub)
        : equation(equation), count(std::move(count)), sub(std::move(sub)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderFilter>(equation, count, sub->duplicate()); }
    void start(const ScriptContext& startContext) override {
        context = startContext;
        // No count means no limit; a count of 0 yields nothing and 3 at most three.
        int64_t limit = count ? truncated(count->evaluate(startContext)) : -1;
        remaining = limit < 0 ? INT64_MAX : limit;
        sub->start(startContext);
    }
    GameObject* fetch() override {
        if (remaining <= 0) return nullptr;
        while (GameObject* result = sub->next()) {
            // The equation sees each result as `candidate`; only values above zero pass, and each
            // pass uses up one of the count.
            if (evaluateEquation(equation, withCandidate(context, result)) > 0.0f) {
                --remaining;
                return result;
            }
        }
        return nullptr;
    }

private:
    int equation;
    SharedValue count;
    FinderPtr sub;
    ScriptContext context;
    int64_t remaining = 0;
};

FinderPtr readFilter(WordCursor& words, ScriptLines& lines) {
    int equation = requireName(gameSet.equations, words.take());
    // FILTER takes no count.
    return std::make_unique<FinderFilter>(equation, nullptr, readSubFinder(lines));
}

FinderPtr readFilterFirst(WordCursor& words, ScriptLines& lines) {
    int equation = requireName(gameSet.equations, words.take());
    // FILTER_FIRST requires a count value after the equation name.
    SharedValue count = readValue(words);
    return std::make_unique<FinderFilter>(equation, std::move(count), readSubFinder(lines));
}

class FinderFilterCandidates : public CFinder {
public:
    FinderFilterCandidates(SharedValue test, FinderPtr sub) : test(std::move(test)), sub(std::move(sub)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderFilterCandidates>(test, sub->duplicate()); }
    void start(const ScriptContext& startContext) override {
        context = startContext;
        sub->start(startContext);
    }
    GameObject* fetch() override {
        while (GameObject* result = sub->next())
            if (evaluateShared(test, withCandidate(context, result)) > 0.0f) return result;
        return nullptr;
    }

private:
    SharedValue test;
    FinderPtr sub;
    ScriptContext context;
};

FinderPtr readFilterCandidates(WordCursor& words, ScriptLines& lines) {
    SharedValue test = readValue(words);
    return std::make_unique<FinderFilterCandidates>(std::move(test), readSubFinder(lines));
}

// ---- NEAREST_CANDIDATE, RANDOM_SELECTION ----

class FinderNearestCandidate : public SingleResultFinder {
public:
    explicit FinderNearestCandidate(FinderPtr sub) : sub(std::move(sub)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderNearestCandidate>(sub->duplicate()); }
    void start(const ScriptContext& context) override {
        ObjectHandle nearest;
        // Without `self` the sub-finder is not started and the result is empty.
        if (GameObject* self = resolve(context.self)) {
            Placement centre = self->placement;
            float best = 0.0f;
            sub->start(context);
            while (GameObject* result = sub->next()) {
                float distance = groundDistanceSquared(result->placement, centre);
                // The first result is always taken, then only strictly nearer ones replace it, so
                // on equal distances the earliest stays.
                if (nearest.empty() || distance < best) {
                    nearest = handleOf(result);
                    best = distance;
                }
            }
        }
        startWith(nearest);
    }

private:
    FinderPtr sub;
};

FinderPtr readNearestCandidate(WordCursor&, ScriptLines& lines) {
    return std::make_unique<FinderNearestCandidate>(readSubFinder(lines));
}

// Up to count distinct results of the sub-finder in random order.
class FinderRandomSelection : public CFinder {
public:
    FinderRandomSelection(SharedValue count, FinderPtr sub) : count(std::move(count)), sub(std::move(sub)) {}
    FinderPtr duplicate() const override { return std::make_unique<FinderRandomSelection>(count, sub->duplicate()); }
    void start(const ScriptContext& context) override {
        // The count is evaluated at start; zero or less yields nothing.
        remaining = truncated(evaluateShared(count, context));
        std::vector<ObjectHandle> collected = std::move(pool);
        collected.clear();
        sub->start(context);
        while (GameObject* result = sub->next()) collected.push_back(handleOf(result));
        pool = std::move(collected);
    }
    GameObject* fetch() override {
        while (!pool.empty() && remaining > 0) {
            size_t k = size_t(randomNumber()) % pool.size();
            ObjectHandle drawn = pool[k];
            // A drawn entry is removed, so no object is yielded twice; a vanished one does not use
            // up the count. Example: five gathered, count 2, gives two distinct objects.
            pool.erase(pool.begin() + ptrdiff_t(k));
            if (GameObject* object = resolve(drawn)) {
                --remaining;
                return object;
            }
        }
        return nullptr;
    }

private:
    SharedValue count;
    FinderPtr sub;
    std::vector<ObjectHandle> pool;
    int64_t remaining = 0;
};

FinderPtr readRandomSelection(WordCursor& words, ScriptLines& lines) {
    SharedValue count = readValue(words);
    return std::make_unique<FinderRandomSelection>(std::move(count), readSubFinder(lines));
}

// ---- The keyword table ----

// A keyword after FINDER_: how it is read inline, and how as a compound line of a definition.
// Keywords with only a compound reader are allowed in definitions only; INTERSECTION has neither.
struct FinderKeyword {
    // The keyword without the FINDER_ prefix.
    const char* keyword;
    // Reader for a finder written inside a line; null when the keyword has no inline form.
    InlineReader readInline;
    // Reader for a definition line that may go on to read sub-finder lines.
    CompoundReader readCompound;
};

const FinderKeyword kFinderKeywords[] = {
    {"SPECIFIC_ID", readSpecificID, nullptr},
    {"SELF", readPlain<FinderSelf>, nullptr},
    {"SEQUENCE_EXECUTOR", readPlain<FinderSequenceExecutor>, nullptr},
    {"TARGET", readPlain<FinderTarget>, nullptr},
    {"PLAYER", readPlain<FinderPlayer>, nullptr},
    {"CONTROLLER", readPlain<FinderController>, nullptr},
    {"CREATOR", readPlain<FinderCreator>, nullptr},
    {"CANDIDATE", readPlain<FinderCandidate>, nullptr},
    {"ALIAS", readAlias, nullptr},
    {"ASSOCIATES", readByCategory<FinderAssociates>, nullptr},
    {"ASSOCIATORS", readByCategory<FinderAssociators>, nullptr},
    {"PLAYERS", readPlayers, nullptr},
    {"LEVEL", readPlain<FinderLevel>, nullptr},
    {"PACKAGE_SENDER", readPlain<FinderPackageSender>, nullptr},
    {"TILE_RADIUS", readTileRadius, nullptr},
    {"METRE_RADIUS", readMetreRadius, nullptr},
    {"NEAREST_TO_SATISFY", readNearestToSatisfy, nullptr},
    {"DISABLED_ASSOCIATES", readByCategory<FinderDisabledAssociates>, nullptr},
    {"GRADE_SELECT", nullptr, readGradeSelect},
    {"GRADE_SELECT_CANDIDATES", nullptr, readGradeSelectCandidates},
    {"REFERENCERS", readReferencers, nullptr},
    {"ORDER_GIVER", readPlain<FinderOrderGiver>, nullptr},
    {"CHAIN_ORIGINAL_SELF", readPlain<FinderChainOriginalSelf>, nullptr},
    {"PACKAGE_RELATED_PARTY", readPlain<FinderPackageRelatedParty>, nullptr},
    {"BEING_TRANSFERRED_TO_ME", readBeingTransferredToMe, nullptr},
    {"DISCOVERED_UNITS", readDiscoveredUnits, nullptr},
    {"USER", readPlain<FinderUser>, nullptr},
    {"AG_SELECTION", readPlain<FinderAgSelection>, nullptr},
    {"UNION", nullptr, readUnion},
    {"INTERSECTION", nullptr, nullptr},
    {"CHAIN", nullptr, readChain},
    {"ALTERNATIVE", nullptr, readAlternative},
    {"RESULTS", readResults, nullptr},
    {"SUBORDINATES", nullptr, readSubordinates},
    {"FILTER", nullptr, readFilter},
    {"FILTER_FIRST", nullptr, readFilterFirst},
    {"FILTER_CANDIDATES", nullptr, readFilterCandidates},
    {"NEAREST_CANDIDATE", nullptr, readNearestCandidate},
    {"RANDOM_SELECTION", nullptr, readRandomSelection},
};
// Keeps the table's length fixed, so adding or removing a keyword means updating this count.
static_assert(std::size(kFinderKeywords) == 39);

// The keyword row of a finder word (its first seven characters, by convention FINDER_, are not
// compared), or null.
const FinderKeyword* finderKeyword(const char* word) {
    // Built once from the table; its answer is a row index into kFinderKeywords.
    static const RowKeywords table(kFinderKeywords);
    // A word of seven characters or fewer cannot hold a keyword after the prefix.
    if (std::strlen(word) <= 7) return nullptr;
    int index = table.find(word + 7);
    return index < 0 ? nullptr : &kFinderKeywords[index];
}

}  // namespace

FinderPtr readFinder(WordCursor& words) {
    ReadNesting nesting;
    const char* word = words.take();
    const FinderKeyword* keyword = finderKeyword(word);
    // Compound-only keywords, INTERSECTION and unknown words all become FinderUnknown, which fails
    // only when started.
    if (!keyword || !keyword->readInline) return unknownFinder(word);
    return keyword->readInline(words);
}

FinderPtr readFinderDefinitionLine(ScriptLines& lines) {
    // Once the block end is marked, no further lines are read, so every remaining sub-finder slot
    // gets null.
    if (lines.atBlockEnd()) return nullptr;
    ReadNesting nesting;
    TextLine& line = lines.next();
    const char* first = line.words[0];
    // The end line is consumed and remembered, so later reads of this block return null.
    if (std::strcmp(first, "END_OBJECT_FINDER_DEFINITION") == 0) {
        lines.markBlockEnd();
        return nullptr;
    }
    // Unlike inline reads, a short first word on a definition line is fatal here.
    if (std::strlen(first) <= 7) FatalError("Finders must begin with \"FINDER_\".");
    const FinderKeyword* keyword = finderKeyword(first);
    if (keyword && keyword->readCompound) {
        // The compound reader gets the words after the keyword and may go on to read further lines
        // as its sub-finders.
        WordCursor words(line.words, line.count, 1);
        return keyword->readCompound(words, lines);
    }
    // Any other line is read as one inline finder, starting from its first word.
    WordCursor words(line.words, line.count);
    return readFinder(words);
}
