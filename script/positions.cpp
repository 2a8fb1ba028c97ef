// Position determiners: where to create, move or look, mostly starting from the location of a
// finder's results and moving from there. One class per keyword in the order of the keyword table
// at the end of the file, and locationOf, the averaging that values and actions use as well.

#include <cmath>
#include <cstring>

#include "models/model.h"
#include "script/script_local.h"
#include "terrain/terrain.h"
#include "text/fatal.h"

// Read here only by PositionFiringAttachmentPoint, which copies it unchanged as the result's
// position; it starts at the origin, so a read before any trigger yields 0 0 0.
float firingAttachmentPoint[3] = {0.0f, 0.0f, 0.0f};

namespace {

using Reader = PositionPtr (*)(WordCursor&);

// Index 1 is the yaw every determiner here turns by: a distance d at yaw a moves d·sin(a) along x
// and −d·cos(a) along z, so yaw 0 faces −z and π/2 faces +x.
float yawOf(const Placement& placement) {
    return placement.orientation[1];
}

void copyOrientation(const Placement& from, Placement& to) {
    for (int i = 0; i < 3; ++i) to.orientation[i] = from.orientation[i];
}

void copyPosition(const Placement& from, Placement& to) {
    for (int i = 0; i < 3; ++i) to.position[i] = from.position[i];
}

// A position determiner computed on its own, from a Placement of zeros; found says whether it
// found what it places by.
Placement computed(CPosition& position, const ScriptContext& context, bool& found) {
    Placement placement;
    // found is only ever cleared here, never set, so callers start it at true and pass it through
    // several calls; a miss in any one of them leaves it false.
    if (!position.compute(context, placement)) found = false;
    return placement;
}

// The playable size along one side in metres.
float playableMetres(uint32_t tiles) {
    // Casting to int64_t before subtracting both edges makes a side narrower than its edges
    // negative instead of wrapping as unsigned arithmetic would. Example: 64 tiles with an edge of
    // 2 give 60 tiles, times kTileSize.
    return float(int64_t(tiles) - 2 * int64_t(terrain.edge)) * float(kTileSize);
}

// ---- CENTRE_OF_MAP, LOCATION_OF, OUT_AT_ANGLE, NEAREST_VALID_POSITION_FOR ----

class PositionCentreOfMap : public CPosition {
public:
    bool compute(const ScriptContext&, Placement& out) override {
        // Half the playable size on each axis; with 64 tiles and edge 2 that is 30 tiles' worth of
        // metres. The height is read from the terrain, so it must follow x and z.
        out.position[0] = playableMetres(terrain.width) * 0.5f;
        out.position[2] = playableMetres(terrain.height) * 0.5f;
        out.position[1] = GetHeight(out.position[0], out.position[2]);
        for (float& angle : out.orientation) angle = 0.0f;
        return true;
    }
};

PositionPtr readCentreOfMap(WordCursor&) {
    return std::make_unique<PositionCentreOfMap>();
}

class PositionLocationOf : public CPosition {
public:
    explicit PositionLocationOf(FinderPtr finder) : finder(std::move(finder)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        // The average of every result. Position and orientation are taken from it even when the
        // finder yields nothing, which leaves them all zero; only the return value tells the
        // difference.
        auto [location, count] = locationOf(*finder, context);
        copyPosition(location, out);
        copyOrientation(location, out);
        return count > 0;
    }

private:
    FinderPtr finder;
};

PositionPtr readLocationOf(WordCursor& words) {
    return std::make_unique<PositionLocationOf>(readFinder(words));
}

class PositionOutAtAngle : public CPosition {
public:
    PositionOutAtAngle(FinderPtr finder, ValuePtr angle, ValuePtr distance)
        : finder(std::move(finder)), angle(std::move(angle)), distance(std::move(distance)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        auto [location, count] = locationOf(*finder, context);
        // The angle is read in degrees, turned into radians and taken from the location's yaw.
        // Example: yaw 0, angle 90 and distance 10 give a = −π/2, so x drops by 10 and z stays the
        // same; the result then faces along a.
        float a = yawOf(location) - angle->evaluate(context) * kPi / 180.0f;
        float metres = distance->evaluate(context);
        out.position[0] = location.position[0] + metres * std::sin(a);
        // The height is the location's, which is the terrain height under the average point, not
        // the height at the new x and z.
        out.position[1] = location.position[1];
        out.position[2] = location.position[2] - metres * std::cos(a);
        out.orientation[0] = location.orientation[0];
        out.orientation[1] = a;
        out.orientation[2] = location.orientation[2];
        return count > 0;
    }

private:
    FinderPtr finder;
    ValuePtr angle, distance;
};

PositionPtr readOutAtAngle(WordCursor& words) {
    FinderPtr finder = readFinder(words);
    ValuePtr angle = readValue(words);
    return std::make_unique<PositionOutAtAngle>(std::move(finder), std::move(angle), readValue(words));
}

// Exactly its inner position; the finder is read and never used.
class PositionNearestValidPositionFor : public CPosition {
public:
    PositionNearestValidPositionFor(FinderPtr unused, PositionPtr inner)
        : unused(std::move(unused)), inner(std::move(inner)) {}
    bool compute(const ScriptContext& context, Placement& out) override { return inner->compute(context, out); }

private:
    FinderPtr unused;
    PositionPtr inner;
};

PositionPtr readNearestValidPositionFor(WordCursor& words) {
    // The finder's words come first on the line, so it has to be read before the inner position
    // even though it is never used.
    FinderPtr unused = readFinder(words);
    return std::make_unique<PositionNearestValidPositionFor>(std::move(unused), readPosition(words));
}

// ---- NEAREST_ATTACHMENT_POINT ----

// The attachment point of a declared type nearest to a reference point, among those of the model
// the first result is drawn with.
class PositionNearestAttachmentPoint : public CPosition {
public:
    PositionNearestAttachmentPoint(std::string type, FinderPtr finder, PositionPtr reference, ValuePtr unused)
        : type(std::move(type)), finder(std::move(finder)), reference(std::move(reference)),
          unused(std::move(unused)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        GameObject* first = firstResult(*finder, context);
        bool found = true;
        // A reference whose finder yields nothing gives the all-zero location, and distances are
        // then measured from the origin.
        Placement near = computed(*reference, context, found);
        // Without a first result there is nothing to place by: the result stays as passed.
        if (!first) return false;
        // Models name their points as they please; only a declared type that a model knows is asked for.
        int name = findName(gameSet.attachmentPointTypes, type.c_str()) >= 0 ? attachmentPointNumber(type) : -1;
        // When the type is not declared, or no number is obtained for it, the result falls back to
        // the object's own placement, and this still counts as found.
        if (name < 0) {
            printTrace("AP not found in model.\n");
            copyPosition(first->placement, out);
            copyOrientation(first->placement, out);
            return true;
        }
        return nearestPoint(*first, name, near, out);
    }

private:
    // The world position of each point of that name: its place in the model at time 0 plus the
    // object's position, not turned by its orientation. Of two equally near, the later wins.
    static bool nearestPoint(const GameObject& object, int name, const Placement& near, Placement& out) {
        // The model depends on the object's subtype, appearance and animation, so one type can
        // give different points as the object's look changes. Without a model nothing is found and
        // out stays as passed.
        const CObjectDefinition& definition = *object.definition;
        Model* model = appearanceModel(definition, object.subtype, object.appearance, object.animation.tag,
                                       object.animation.variant);
        if (!model) return false;
        bool found = false;
        float best = 0.0f;
        const std::vector<AttachmentPoint>& points = model->mesh->attachmentPoints;
        for (size_t i = 0; i < points.size(); ++i) {
            if (points[i].nameNumber != name) continue;
            float at[3];
            model->GetAttachmentPoint(at, int(i), 0);
            // This is the squared distance, which picks the same point without a square root.
            // Example: a point 3 m along x and 4 m along z from the reference scores 25.
            float distance = 0.0f;
            for (int axis = 0; axis < 3; ++axis) {
                at[axis] += object.placement.position[axis];
                distance += (at[axis] - near.position[axis]) * (at[axis] - near.position[axis]);
            }
            if (found && distance > best) continue;
            found = true;
            best = distance;
            for (int axis = 0; axis < 3; ++axis) out.position[axis] = at[axis];
        }
        // The orientation is the object's. It is copied once, after the loop, and only when some
        // point matched, so a failed search leaves out's orientation as passed.
        if (found) copyOrientation(object.placement, out);
        return found;
    }

    std::string type;
    FinderPtr finder;
    PositionPtr reference;
    ValuePtr unused;  // CHOOSE_FROM_NEAREST's value
};

PositionPtr readNearestAttachmentPoint(WordCursor& words) {
    // The type is the first word, taken raw rather than as a keyword. CHOOSE_FROM_NEAREST and its
    // value are optional, accepted only right after the reference position, and matched in any
    // letter case.
    std::string type = words.take();
    FinderPtr finder = readFinder(words);
    PositionPtr reference = readPosition(words);
    ValuePtr unused;
    if (!words.atEnd() && equalsIgnoringCase(words.peek(), "CHOOSE_FROM_NEAREST")) {
        words.take();
        unused = readValue(words);
    }
    return std::make_unique<PositionNearestAttachmentPoint>(std::move(type), std::move(finder), std::move(reference),
                                                            std::move(unused));
}

// ---- ABSOLUTE_POSITION, SPAWN_TILE_POSITION ----

class PositionAbsolutePosition : public CPosition {
public:
    PositionAbsolutePosition(const float position[3], const float orientation[2])
        : position{position[0], position[1], position[2]}, orientation{orientation[0], orientation[1]} {}
    bool compute(const ScriptContext&, Placement& out) override {
        for (int i = 0; i < 3; ++i) out.position[i] = position[i];
        // Only the first two orientation components are set; the third keeps what the caller
        // passed.
        out.orientation[0] = orientation[0];
        out.orientation[1] = orientation[1];
        return true;
    }

private:
    float position[3];
    float orientation[2];
};

// x y z at the end of a line; x y z ox oy when anything follows them.
PositionPtr readAbsolutePosition(WordCursor& words) {
    float position[3], orientation[2] = {0.0f, 0.0f};
    for (float& coordinate : position) coordinate = parseFloat(words.take());
    // Both angles are read once any word follows z. With only one more word, the second angle is
    // parsed from the empty word the cursor gives at the line's end, after its single warning.
    if (!words.atEnd())
        for (float& angle : orientation) angle = parseFloat(words.take());
    return std::make_unique<PositionAbsolutePosition>(position, orientation);
}

class PositionSpawnTilePosition : public CPosition {
public:
    explicit PositionSpawnTilePosition(FinderPtr finder) : finder(std::move(finder)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        // Without a first result there is nothing to copy: the result stays as passed.
        GameObject* first = firstResult(*finder, context);
        if (!first) return false;
        copyPosition(first->placement, out);
        copyOrientation(first->placement, out);
        return true;
    }

private:
    FinderPtr finder;
};

PositionPtr readSpawnTilePosition(WordCursor& words) {
    return std::make_unique<PositionSpawnTilePosition>(readFinder(words));
}

// ---- THIS_SIDE_OF, THE_OTHER_SIDE_OF, TOWARDS, AWAY_FROM ----

// V metres from a start point along a direction between the locations A and B, facing along it.
class DirectionPosition : public CPosition {
public:
    DirectionPosition(FinderPtr first, FinderPtr second, ValuePtr distance)
        : first(std::move(first)), second(std::move(second)), distance(std::move(distance)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        auto [a, countA] = locationOf(*first, context);
        auto [b, countB] = locationOf(*second, context);
        // The result counts as found only when each of the two finders yields at least one object.
        bool found = countA > 0 && countB > 0;
        float d[3];
        // The direction is three-dimensional, so a height difference between A and B shortens the
        // horizontal move and also shifts the height. Example: TOWARDS from A (0,0,0) to B (3,0,4)
        // with V 10 gives d (3,0,4), length 5 and result (6,0,8).
        for (int i = 0; i < 3; ++i) d[i] = direction(a.position[i], b.position[i]);
        float metres = distance->evaluate(context);
        const Placement& from = startsAtA() ? a : b;
        copyPosition(from, out);
        // All three angles are cleared before the yaw is set, so the other two components are
        // always 0.
        for (float& angle : out.orientation) angle = 0.0f;
        float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // At one place there is no direction: the start point, facing nowhere in particular.
        if (!(length > 0.0f)) return found;
        for (int i = 0; i < 3; ++i) out.position[i] += metres * d[i] / length;
        // atan2 of the unit x and −z parts inverts yawOf's sin/−cos convention, so the result
        // faces along d; in the example above that is atan2(0.6, −0.8).
        out.orientation[1] = std::atan2(d[0] / length, -d[2] / length);
        return found;
    }

protected:
    // The direction's component from A's and B's, and where the move starts.
    virtual float direction(float a, float b) const = 0;
    virtual bool startsAtA() const = 0;

private:
    FinderPtr first, second;
    ValuePtr distance;
};

// Starts at B and moves towards A. With A (0,0,0), B (3,0,4) and V 10 the result is (−3,0,−4),
// which is 5 m past A.
class PositionThisSideOf : public DirectionPosition {
public:
    using DirectionPosition::DirectionPosition;

protected:
    float direction(float a, float b) const override { return a - b; }
    bool startsAtA() const override { return false; }
};

// Starts at B and moves away from A, so the same example gives (9,0,12).
class PositionTheOtherSideOf : public DirectionPosition {
public:
    using DirectionPosition::DirectionPosition;

protected:
    float direction(float a, float b) const override { return b - a; }
    bool startsAtA() const override { return false; }
};

class PositionTowards : public DirectionPosition {
public:
    using DirectionPosition::DirectionPosition;

protected:
    float direction(float a, float b) const override { return b - a; }
    bool startsAtA() const override { return true; }
};

// Starts at A and moves away from B, so the same example gives (−6,0,−8).
class PositionAwayFrom : public DirectionPosition {
public:
    using DirectionPosition::DirectionPosition;

protected:
    float direction(float a, float b) const override { return a - b; }
    bool startsAtA() const override { return true; }
};

// The operands are read in the line's order, A then B then V; one template reader serves all four
// direction keywords.
template <class Position>
PositionPtr readDirection(WordCursor& words) {
    FinderPtr first = readFinder(words);
    FinderPtr second = readFinder(words);
    return std::make_unique<Position>(std::move(first), std::move(second), readValue(words));
}

// ---- IN_FRONT_OF, FIRING_ATTACHMENT_POINT, NEAREST_VALID_STAMPDOWN_POS, OFFSET_FROM ----

class PositionInFrontOf : public CPosition {
public:
    PositionInFrontOf(FinderPtr finder, ValuePtr distance) : finder(std::move(finder)), distance(std::move(distance)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        auto [location, count] = locationOf(*finder, context);
        float metres = distance->evaluate(context);
        // Moves V metres along the location's own yaw and keeps the location's height. Example:
        // yaw π/2 and V 5 add 5 to x and leave z unchanged.
        out.position[0] = location.position[0] + metres * std::sin(yawOf(location));
        out.position[1] = location.position[1];
        out.position[2] = location.position[2] - metres * std::cos(yawOf(location));
        copyOrientation(location, out);
        return count > 0;
    }

private:
    FinderPtr finder;
    ValuePtr distance;
};

PositionPtr readInFrontOf(WordCursor& words) {
    FinderPtr finder = readFinder(words);
    return std::make_unique<PositionInFrontOf>(std::move(finder), readValue(words));
}

class PositionFiringAttachmentPoint : public CPosition {
public:
    bool compute(const ScriptContext& context, Placement& out) override {
        // The position comes from the shared firingAttachmentPoint whatever self is; self supplies
        // only the orientation. Without a self, the whole result is reset to a default Placement.
        GameObject* self = resolve(context.self);
        if (!self) {
            out = Placement{};
            return false;
        }
        for (int i = 0; i < 3; ++i) out.position[i] = firingAttachmentPoint[i];
        copyOrientation(self->placement, out);
        return true;
    }
};

PositionPtr readFiringAttachmentPoint(WordCursor&) {
    return std::make_unique<PositionFiringAttachmentPoint>();
}

// Exactly its inner position; the blueprint must exist and is never used.
class PositionNearestValidStampdownPos : public CPosition {
public:
    explicit PositionNearestValidStampdownPos(PositionPtr inner) : inner(std::move(inner)) {}
    bool compute(const ScriptContext& context, Placement& out) override { return inner->compute(context, out); }

private:
    PositionPtr inner;
};

PositionPtr readNearestValidStampdownPos(WordCursor& words) {
    // The BUILDING word is optional and matched with letter case. The next word is the blueprint
    // name in the building class, and the inner position follows it.
    if (std::strcmp(words.peek(), "BUILDING") == 0) words.take();
    requireDefinition(kBuilding, words.take());
    return std::make_unique<PositionNearestValidStampdownPos>(readPosition(words));
}

class PositionOffsetFrom : public CPosition {
public:
    PositionOffsetFrom(FinderPtr finder, ValuePtr x, ValuePtr y, ValuePtr z)
        : finder(std::move(finder)), offset{std::move(x), std::move(y), std::move(z)} {}
    bool compute(const ScriptContext& context, Placement& out) override {
        auto [location, count] = locationOf(*finder, context);
        // Each offset is evaluated on every computation, in x, y, z order, and added to the
        // average location. y is added to the terrain height under that location.
        for (int i = 0; i < 3; ++i) out.position[i] = location.position[i] + offset[i]->evaluate(context);
        copyOrientation(location, out);
        return count > 0;
    }

private:
    FinderPtr finder;
    ValuePtr offset[3];
};

PositionPtr readOffsetFrom(WordCursor& words) {
    FinderPtr finder = readFinder(words);
    ValuePtr x = readValue(words);
    ValuePtr y = readValue(words);
    return std::make_unique<PositionOffsetFrom>(std::move(finder), std::move(x), std::move(y), readValue(words));
}

// ---- DESTINATION_OF, MATCHING_OFFSET ----

// Where the first result is heading: its task's target, or the next point of its walk.
class PositionDestinationOf : public CPosition {
public:
    explicit PositionDestinationOf(FinderPtr finder) : finder(std::move(finder)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        // The average location is the fallback for every case below that finds no better point.
        auto [location, count] = locationOf(*finder, context);
        copyPosition(location, out);
        copyOrientation(location, out);
        const TaskInstance* task = currentTaskOf(firstResult(*finder, context));
        if (!task) return count > 0;
        // A task whose task pointer is null counts as kObjectReference, so it takes the target
        // branch.
        int classType = task->task ? task->task->classType : kObjectReference;
        if (classType != kMove) {
            // A target that no longer resolves leaves the averaged location in place.
            if (GameObject* target = resolve(task->target)) copyPosition(target->placement, out);
        } else if (!task->destinations.empty()) {
            // The front pair is x then z, and the height comes from the terrain there. An empty
            // list leaves the averaged location.
            out.position[0] = task->destinations.front().first;
            out.position[2] = task->destinations.front().second;
            out.position[1] = GetHeight(out.position[0], out.position[2]);
        }
        // With a task, the result counts as found even when the target or destination fell back to
        // the averaged location.
        return true;
    }

private:
    FinderPtr finder;
};

PositionPtr readDestinationOf(WordCursor& words) {
    return std::make_unique<PositionDestinationOf>(readFinder(words));
}

// A point placed relative to A as C lies relative to B, turned by the difference of their facings.
class PositionMatchingOffset : public CPosition {
public:
    PositionMatchingOffset(PositionPtr first, PositionPtr second, PositionPtr third)
        : first(std::move(first)), second(std::move(second)), third(std::move(third)) {}
    bool compute(const ScriptContext& context, Placement& out) override {
        bool found = true;
        Placement a = computed(*first, context, found);
        Placement b = computed(*second, context, found);
        Placement c = computed(*third, context, found);
        // Only C's horizontal offset from B is used; their height difference is dropped, and the
        // result takes A's height.
        float dx = c.position[0] - b.position[0];
        float dz = c.position[2] - b.position[2];
        float distance = std::sqrt(dx * dx + dz * dz);
        // Example: B at the origin with yaw 0, C at (0,0,−10) and A facing π/2. The distance is 10
        // and the angle 0 − 0 + π/2, so the result lies 10 m along +x from A.
        float angle = std::atan2(dx, -dz) - yawOf(b) + yawOf(a);
        out.position[0] = a.position[0] + distance * std::sin(angle);
        out.position[1] = a.position[1];
        out.position[2] = a.position[2] - distance * std::cos(angle);
        for (float& orientation : out.orientation) orientation = 0.0f;
        return found;
    }

private:
    PositionPtr first, second, third;
};

PositionPtr readMatchingOffset(WordCursor& words) {
    PositionPtr first = readPosition(words);
    PositionPtr second = readPosition(words);
    return std::make_unique<PositionMatchingOffset>(std::move(first), std::move(second), readPosition(words));
}

// ---- Unknown keywords ----

class PositionUnknown : public CPosition {
public:
    explicit PositionUnknown(int name) : name(name) {}
    // Reading an unknown keyword succeeds. The failure comes at the first computation, which ends
    // the program and names the word.
    bool compute(const ScriptContext&, Placement&) override {
        FatalError("Position determinator %s is unknown.", gameSet.unknownPositionNames.at(uint32_t(name)));
    }

private:
    int name;  // in the game set's unknown position names
};

// ---- The keyword table ----

struct PositionKeyword {
    const char* keyword;
    Reader read;
};

// readPosition uses the index that findPositionKeyword returns as the row number here. The
// static_assert below pins the count to 17, so adding a keyword means changing it as well.
const PositionKeyword kPositionKeywords[] = {
    {"CENTRE_OF_MAP", readCentreOfMap},
    {"LOCATION_OF", readLocationOf},
    {"OUT_AT_ANGLE", readOutAtAngle},
    {"NEAREST_VALID_POSITION_FOR", readNearestValidPositionFor},
    {"NEAREST_ATTACHMENT_POINT", readNearestAttachmentPoint},
    {"ABSOLUTE_POSITION", readAbsolutePosition},
    {"SPAWN_TILE_POSITION", readSpawnTilePosition},
    {"THIS_SIDE_OF", readDirection<PositionThisSideOf>},
    {"THE_OTHER_SIDE_OF", readDirection<PositionTheOtherSideOf>},
    {"TOWARDS", readDirection<PositionTowards>},
    {"AWAY_FROM", readDirection<PositionAwayFrom>},
    {"IN_FRONT_OF", readInFrontOf},
    {"FIRING_ATTACHMENT_POINT", readFiringAttachmentPoint},
    {"NEAREST_VALID_STAMPDOWN_POS", readNearestValidStampdownPos},
    {"OFFSET_FROM", readOffsetFrom},
    {"DESTINATION_OF", readDestinationOf},
    {"MATCHING_OFFSET", readMatchingOffset},
};
static_assert(std::size(kPositionKeywords) == 17);

int findPositionKeyword(const char* word) {
    static const RowKeywords table(kPositionKeywords);
    return table.find(word);
}

}  // namespace

PositionPtr readPosition(WordCursor& words) {
    // Held for the whole read, so each nested position, such as those of MATCHING_OFFSET, counts
    // one level against kMaxScriptNesting.
    ReadNesting nesting;
    const char* word = words.take();
    int keyword = findPositionKeyword(word);
    if (keyword < 0)
        return std::make_unique<PositionUnknown>(rememberUnknownName(gameSet.unknownPositionNames, word));
    return kPositionKeywords[keyword].read(words);
}

std::pair<Placement, int> locationOf(CFinder& finder, const ScriptContext& context) {
    // Three position sums, then three orientation sums, so one pass over the results fills both.
    float sums[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    finder.start(context);
    while (GameObject* result = finder.next()) {
        for (int i = 0; i < 3; ++i) {
            sums[i] += result->placement.position[i];
            sums[3 + i] += result->placement.orientation[i];
        }
        ++count;
    }
    Placement location;
    if (count == 0) return {location, 0};
    for (int i = 0; i < 3; ++i) {
        location.position[i] = sums[i] / float(count);
        // Angles are averaged as plain numbers: yaws of 3.0 and −3.0 average to 0, not to a facing
        // near π.
        location.orientation[i] = sums[3 + i] / float(count);
    }
    // The averaged height is thrown away and replaced by the terrain height under the averaged x
    // and z.
    location.position[1] = GetHeight(location.position[0], location.position[2]);
    return {location, count};
}
