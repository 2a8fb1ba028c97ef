// The actions that change which objects exist, what they are, whom they belong to and where they
// stand: creating (directly and through OBJECT_CREATION definitions), removing, terminating,
// converting, transferring control, formations, teleporting, turning and the cluster marker.
//
// Every change goes through the world's operations, so that handles, the id index, the tile grid
// and the referencers stay right. Results are collected as handles before anything is changed, and
// each handle is checked again before use: events sent for one result may remove the next.

#include <cmath>
#include <cstring>

#include "script/actions.h"
#include "script/events.h"
#include "script/reactions.h"
#include "orders/orders.h"
#include "script/script_local.h"
#include "terrain/terrain.h"
#include "text/fatal.h"
#include "text/problems.h"

// Creates an object of the blueprint under the parent with a fresh id. createObject returning null
// is reported through FatalError with the table size, so the callers in this file use the result
// without a null check.
GameObject* createScriptObject(CObjectDefinition& blueprint, GameObject& parent) {
    GameObject* object = createObject(blueprint, &parent, kNewId);
    if (!object)
        FatalError("Scripts created more objects than the object table holds (%u).", unsigned(kObjectTableSize));
    return object;
}

namespace {

// Gives null both for a null object and for an object whose player handle no longer resolves, so
// callers need only one check.
GameObject* playerOf(const GameObject* object) {
    return object ? resolve(object->player) : nullptr;
}

// Copies only the position and orientation arrays of the placement, not the whole Placement, then
// lets followTerrain settle the object on the ground.
void place(GameObject* object, const Placement& where) {
    std::memcpy(object->placement.position, where.position, sizeof where.position);
    std::memcpy(object->placement.orientation, where.orientation, sizeof where.orientation);
    followTerrain(object, false, true);
}

// Sends ON_TERMINATION, then ON_DESTRUCTION if the object still exists, then removes it if it
// still exists.
void terminateAndRemove(GameObject* object, const ScriptContext& context) {
    // The handle is taken before the first event because handlers of ON_TERMINATION or
    // ON_DESTRUCTION may remove the object. Each later step resolves it again instead of using the
    // raw pointer.
    ObjectHandle handle = handleOf(object);
    sendEvent(&context, *object, kOnTermination);
    if (GameObject* still = resolve(handle)) sendEvent(&context, *still, kOnDestruction);
    if (GameObject* still = resolve(handle)) removeObject(still);
}

// ---- Removing and terminating ----

class ActionRemove : public CAction {
public:
    // The keyword alone selects the behaviour in run, so the three keywords share one class and
    // one reader case.
    ActionRemove(int keyword, FinderPtr finder) : keyword(keyword), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        // Results are collected first because removal and the events sent here change the object
        // tree while the finder would still be walking it.
        forEachCollected(*finder, context, [&](GameObject* object) {
            // SINK_AND_REMOVE removes at once and sends no events.
            if (keyword == kActSinkAndRemove) {
                removeObject(object);
            } else if (keyword == kActTerminate && object->objectClass() == kCharacter) {
                // A character stays in the world, terminated.
                object->flags |= kFlagTerminated;
                // The flag is set before the event, so handlers of ON_TERMINATION already see the
                // character as terminated. No ON_DESTRUCTION is sent and nothing is removed.
                sendEvent(&context, *object, kOnTermination);
            } else {
                // REMOVE for any object, and TERMINATE for anything that is not a character: both
                // events, then removal if the object survived them.
                terminateAndRemove(object, context);
            }
        });
    }

private:
    int keyword;  // REMOVE, TERMINATE or SINK_AND_REMOVE
    FinderPtr finder;
};

// ---- Creating ----

class ActionCreateObject : public CAction {
public:
    // The blueprint comes from requireBlueprint at read time, and the position is computed fresh
    // on each run.
    ActionCreateObject(CObjectDefinition* blueprint, PositionPtr position)
        : blueprint(blueprint), position(std::move(position)) {}
    void run(const ScriptContext& context) override {
        // The new object belongs to the player of `self`. When `self` is gone or has no player,
        // the action creates nothing.
        GameObject* player = playerOf(resolve(context.self));
        if (!player) return;
        GameObject* object = createScriptObject(*blueprint, *player);
        // Computing the position evaluates script values after the object exists. The object is
        // therefore looked up again through its handle before it is placed, and nothing more
        // happens if it is gone.
        ObjectHandle handle = handleOf(object);
        Placement where;
        position->compute(context, where);
        object = resolve(handle);
        if (!object) return;
        std::memcpy(object->placement.position, where.position, sizeof where.position);
        followTerrain(object, false, true);
        std::memcpy(object->placement.orientation, where.orientation, sizeof where.orientation);
    }

private:
    CObjectDefinition* blueprint;
    PositionPtr position;
};

// CREATE_OBJECT_VIA: creates one object per result of its finder, following an OBJECT_CREATION
// definition read by readObjectCreation.
class ActionCreateObjectVia : public CAction {
public:
    ActionCreateObjectVia(int creation, FinderPtr finder) : creation(creation), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        // `creation` comes from required() at read time, so it names a declared creation.
        CObjectCreation& definition = gameSet.objectCreationDefinitions[size_t(creation)];
        // This is a mutable copy because createFor rewrites `self` and `creator` for each creator,
        // while the caller's context stays untouched. Each call sets both fields first, so nothing
        // carries over from the previous creator.
        ScriptContext kept = context;
        forEachCollected(*finder, context, [&](GameObject* creator) { createFor(definition, creator, kept); });
    }

private:
    int creation;
    FinderPtr finder;

    // Mode 1 uses the fixed blueprint. Mode 2 maps through the definition of the mapping finder's
    // first result. For example, if typeTagTarget(typeTag) returns 12, gameSet.definitions[12] is
    // used. Any other mode, a missing result, a result with no definition or a negative target
    // gives null.
    static CObjectDefinition* blueprintFor(CObjectCreation& definition, const ScriptContext& in) {
        if (definition.mode == 1) return definition.blueprint;
        if (definition.mode != 2 || !definition.mappingFinder) return nullptr;
        GameObject* mapping = firstResult(*definition.mappingFinder, in);
        if (!mapping || !mapping->definition) return nullptr;
        int target = mapping->definition->typeTagTarget(definition.typeTag);
        return target < 0 ? nullptr : &gameSet.definitions[size_t(target)];
    }

    // Where the new object goes: the controller's first result; without a controller, beside the
    // creator (under its parent, or under the creator itself when it is the level).
    static GameObject* parentFor(CObjectCreation& definition, GameObject* creator, const ScriptContext& in) {
        // The controller finder runs with both `self` and `creator` set to the creator. An empty
        // result falls back to the creator's parent.
        if (definition.controller)
            if (GameObject* controller = firstResult(*definition.controller, in)) return controller;
        return creator->parent ? creator->parent : creator;
    }

    // The subtype is copied only when it lies within the blueprint's subtypes; otherwise it is 0.
    // With 3 subtypes, a model subtype of 5 becomes 0. The appearance is copied only when
    // hasDefaultModel accepts it for that subtype.
    static void matchAppearance(CObjectCreation& definition, GameObject* object, const ScriptContext& in) {
        GameObject* model = firstResult(*definition.matchAppearance, in);
        if (!model) return;
        const CObjectDefinition& blueprint = *object->definition;
        object->subtype = size_t(model->subtype) < blueprint.subtypes.size() && model->subtype >= 0 ? model->subtype : 0;
        if (hasDefaultModel(blueprint, object->subtype, model->appearance)) object->appearance = model->appearance;
    }

    // The steps run in this order: set the context, choose the parent, choose the blueprint,
    // create, place, match the appearance, and run the post-creation sequence.
    static void createFor(CObjectCreation& definition, GameObject* creator, ScriptContext& in) {
        ObjectHandle creatorHandle = handleOf(creator);
        in.self = in.creator = creatorHandle;
        GameObject* parent = parentFor(definition, creator, in);
        CObjectDefinition* blueprint = blueprintFor(definition, in);
        // A missing blueprint skips this creator silently; nothing is created and no sequence
        // runs.
        if (!blueprint) return;
        GameObject* object = createScriptObject(*blueprint, *parent);
        ObjectHandle handle = handleOf(object);
        // The creator is looked up again because the finders and the creation ran since the handle
        // was taken. Without CREATE_AT, a vanished creator leaves the placement as Placement's
        // default.
        creator = resolve(creatorHandle);
        Placement where;
        if (definition.createAt) definition.createAt->compute(in, where);
        else if (creator) where = creator->placement;
        // The CREATE_AT position evaluates script values, so the new object is checked again
        // before it is placed.
        if (!(object = resolve(handle))) return;
        place(object, where);
        if (definition.matchAppearance) matchAppearance(definition, object, in);
        if (definition.postCreation) {
            // The sequence sees the new object as `self`, while `creator` still holds the creating
            // object.
            in.self = handle;
            runSequence(*definition.postCreation, in);
        }
    }
};

// ---- Converting ----

class ActionConvert : public CAction {
public:
    // CONVERT_TO passes a blueprint and typeTag -1, and CONVERT_ACCORDING_TO_TAG passes null and a
    // type tag index.
    ActionConvert(CObjectDefinition* blueprint, int typeTag, FinderPtr finder)
        : blueprint(blueprint), typeTag(typeTag), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        forEachCollected(*finder, context, [&](GameObject* object) {
            CObjectDefinition* to = blueprint;
            // With no fixed blueprint, each object maps through its own definition's type tag.
            // Objects without a definition or without a target are skipped and get no event.
            if (!to) {
                int target = object->definition ? object->definition->typeTagTarget(typeTag) : -1;
                if (target < 0) return;
                to = &gameSet.definitions[size_t(target)];
            }
            // Each object is converted first, then ON_CONVERSION_END is sent to it in the action's
            // context.
            convertObject(object, *to);
            sendEvent(&context, *object, kOnConversionEnd);
        });
    }

private:
    CObjectDefinition* blueprint;  // CONVERT_TO; null: by the type tag
    int typeTag;
    FinderPtr finder;
};

// ---- Control and formations ----

class ActionTransferControl : public CAction {
public:
    // The reader reads the objects' finder first and the controller's finder second.
    ActionTransferControl(FinderPtr objects, FinderPtr controller)
        : objects(std::move(objects)), controller(std::move(controller)) {}
    void run(const ScriptContext& context) override {
        // The controller is chosen once, before any object moves. The action does nothing when the
        // controller finder yields nothing.
        ObjectHandle to = handleOf(firstResult(*controller, context));
        if (!resolve(to)) return;
        forEachCollected(*objects, context, [&](GameObject* object) {
            // Events sent for earlier objects may remove the controller, so it is resolved again
            // for each object.
            GameObject* newController = resolve(to);
            if (!newController) return;
            ObjectHandle handle = handleOf(object);
            // After the move, ON_CONTROL_TRANSFERRED goes to the moved object in the action's
            // context. ON_SUBORDINATE_RECEIVED then goes to the controller, with `self` set to the
            // moved object and the rest of the context kept.
            reparentObject(object, newController);
            sendEvent(&context, *object, kOnControlTransferred);
            ScriptContext sender = context;
            sender.self = handle;
            if ((newController = resolve(to))) sendEvent(&sender, *newController, kOnSubordinateReceived);
        });
    }

private:
    FinderPtr objects;
    FinderPtr controller;
};

// Moves the children of from to the end of to's children, in their order.
void moveChildren(GameObject* from, GameObject* to) {
    // The list is copied because reparentObject changes `from->children` while the loop walks it.
    std::vector<GameObject*> children = from->children;
    for (GameObject* child : children) reparentObject(child, to);
}

// Serves both CREATE_FORMATION and CREATE_FORMATION_REFERENCE; the two read and run the same way.
class ActionCreateFormation : public CAction {
public:
    ActionCreateFormation(int blueprint, FinderPtr finder) : blueprint(blueprint), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        // An undeclared formation blueprint is read without complaint and makes nothing; so does
        // a `self` that belongs to no player.
        GameObject* player = playerOf(resolve(context.self));
        if (blueprint < 0 || !player) return;
        GameObject* formation = createScriptObject(gameSet.definitions[size_t(blueprint)], *player);
        ObjectHandle handle = handleOf(formation);
        forEachCollected(*finder, context, [&](GameObject* member) {
            GameObject* to = resolve(handle);
            if (!to) return;
            // A member that is itself a formation hands over its children. The emptied formation
            // stays where it was.
            if (member->objectClass() == kFormation) moveChildren(member, to);
            else reparentObject(member, to);
        });
    }

private:
    int blueprint;  // definition index, -1 when undeclared
    FinderPtr finder;
};

// ---- Placing and turning ----

class ActionTeleport : public CAction {
public:
    ActionTeleport(FinderPtr finder, PositionPtr position) : finder(std::move(finder)), position(std::move(position)) {}
    void run(const ScriptContext& context) override {
        Placement where;
        // The position is computed once and shared by every result. Its height is replaced with
        // the terrain height at the ground coordinates position[0] and position[2].
        position->compute(context, where);
        where.position[1] = GetHeight(where.position[0], where.position[2]);
        forEachCollected(*finder, context, [&](GameObject* object) {
            place(object, where);
            // Orders are cancelled after the object is placed.
            cancelAllOrders(object);
        });
    }

private:
    FinderPtr finder;
    PositionPtr position;
};

class ActionFacing : public CAction {
public:
    ActionFacing(int keyword, FinderPtr turned, FinderPtr towards)
        : keyword(keyword), turned(std::move(turned)), towards(std::move(towards)) {}
    void run(const ScriptContext& context) override {
        // The target's placement is computed once before turning. The results are walked live,
        // because the effect only writes orientations.
        Placement location = locationOf(*towards, context).first;
        forEachResult(*turned, context, [&](GameObject* object) {
            float* angles = object->placement.orientation;
            // COPY_FACING_OF copies all orientation angles, while FACE_TOWARDS changes only
            // angles[1].
            if (keyword == kActCopyFacingOf) {
                std::memcpy(angles, location.orientation, sizeof location.orientation);
                return;
            }
            const float* at = object->placement.position;
            // The yaw is atan2(dx, -dz). A target 5 units away along -z gives atan2(0, 5) = 0, and
            // one 5 units along +x gives about π/2.
            angles[1] = std::atan2(location.position[0] - at[0], -(location.position[2] - at[2]));
        });
    }

private:
    int keyword;  // FACE_TOWARDS or COPY_FACING_OF
    FinderPtr turned;
    FinderPtr towards;
};

// ---- The cluster marker ----

class ActionIdentifyAndMarkClusters : public CAction {
public:
    ActionIdentifyAndMarkClusters(CObjectDefinition* marker, FinderPtr finder, ValuePtr radius, ValuePtr score,
                                  ValuePtr threshold)
        : marker(marker), finder(std::move(finder)), radius(std::move(radius)), score(std::move(score)),
          threshold(std::move(threshold)) {}
    void run(const ScriptContext& context) override {
        // The results are collected once, and `marked` runs parallel to the handles. Each unmarked
        // object in turn is tried as a cluster centre.
        std::vector<ObjectHandle> handles = collectResults(*finder, context);
        std::vector<bool> marked(handles.size(), false);
        float r = radius->evaluate(context);
        float r2 = r * r;
        float needed = threshold->evaluate(context);
        for (size_t i = 0; i < handles.size(); ++i) {
            GameObject* q = resolve(handles[i]);
            if (marked[i] || !q) continue;
            Placement centre = q->placement;
            float sum = 0.0f;
            // The sum includes the centre itself and every unmarked, still existing result whose
            // ground distance squared is at most r².
            for (size_t j = 0; j < handles.size(); ++j) {
                GameObject* s = resolve(handles[j]);
                if (marked[j] || !s || groundDistanceSquared(s->placement, centre) > r2) continue;
                // The score is evaluated in a fresh context whose `self` is the scored object. No
                // other field of the action's context is passed.
                ScriptContext own;
                own.self = handles[j];
                sum += score->evaluate(own);
            }
            // Written as a negated comparison, so a NaN sum or threshold places no marker. For
            // example, with r=10 and a threshold of 5, three nearby objects scoring 2 each sum to
            // 6 and get a marker.
            if (!(sum >= needed)) continue;
            placeMarker(context, centre);
            // Everything counted for this marker is marked, so it can neither score for nor become
            // a later centre.
            for (size_t j = 0; j < handles.size(); ++j) {
                GameObject* s = resolve(handles[j]);
                if (!marked[j] && s && groundDistanceSquared(s->placement, centre) <= r2) marked[j] = true;
            }
        }
    }

private:
    CObjectDefinition* marker;
    FinderPtr finder;
    ValuePtr radius, score, threshold;

    // Markers belong to the player of `self`; without one, to the level.
    void placeMarker(const ScriptContext& context, const Placement& at) {
        // When `self` has no player, the marker goes under world.level. With no level either, no
        // marker is placed.
        GameObject* owner = playerOf(resolve(context.self));
        if (!owner) owner = world.level;
        if (!owner) return;
        GameObject* object = createScriptObject(*marker, *owner);
        // Only the position is copied; the marker keeps the orientation it was created with.
        std::memcpy(object->placement.position, at.position, sizeof at.position);
        followTerrain(object, false, true);
    }
};

}  // namespace

// The reader takes words in the order the line gives them. Keywords without a case here yield
// ActionDoNothing.
std::unique_ptr<CAction> readObjectAction(ActionLine& line) {
    switch (line.keyword) {
        case kActRemove:
        case kActTerminate:
        case kActSinkAndRemove: return std::make_unique<ActionRemove>(line.keyword, line.finder());
        case kActCreateObject: {
            // The class word is taken in its own statement so it is read before the name, because
            // argument evaluation order is unspecified.
            const char* objectClass = line.word();
            CObjectDefinition* blueprint = requireBlueprint(objectClass, line.word());
            return std::make_unique<ActionCreateObject>(blueprint, line.position());
        }
        case kActCreateObjectVia: {
            int creation = line.required(gameSet.objectCreations);
            return std::make_unique<ActionCreateObjectVia>(creation, line.finder());
        }
        case kActConvertTo: {
            const char* objectClass = line.word();
            CObjectDefinition* blueprint = requireBlueprint(objectClass, line.word());
            return std::make_unique<ActionConvert>(blueprint, -1, line.finder());
        }
        case kActConvertAccordingToTag: {
            int typeTag = line.required(gameSet.typeTags);
            return std::make_unique<ActionConvert>(nullptr, typeTag, line.finder());
        }
        case kActTransferControl: {
            // Read into a variable first so the objects' finder comes before the controller's
            // finder on the line.
            FinderPtr objects = line.finder();
            return std::make_unique<ActionTransferControl>(std::move(objects), line.finder());
        }
        case kActCreateFormation:
        case kActCreateFormationReference: {
            const char* name = line.word();
            // An unknown formation name is only noted as a problem. Blueprint -1 makes the action
            // do nothing at run time.
            int blueprint = findDefinition(kFormation, name);
            if (blueprint < 0) noteProblem("no FORMATION \"%s\"", name);
            return std::make_unique<ActionCreateFormation>(blueprint, line.finder());
        }
        case kActDisbandFormation:
            // The members move up to the formation's parent and the formation itself stays. A
            // formation without a parent is left unchanged.
            return eachCollected(line.finder(), [](GameObject* formation, const ScriptContext&) {
                if (formation->parent) moveChildren(formation, formation->parent);
            });
        case kActLeaveFormation:
            // Members leave only when their parent is a formation that itself has a parent.
            return eachCollected(line.finder(), [](GameObject* member, const ScriptContext&) {
                GameObject* formation = member->parent;
                if (formation && formation->objectClass() == kFormation && formation->parent)
                    reparentObject(member, formation->parent);
            });
        case kActTeleport: {
            FinderPtr finder = line.finder();
            return std::make_unique<ActionTeleport>(std::move(finder), line.position());
        }
        case kActFaceTowards:
        case kActCopyFacingOf: {
            FinderPtr turned = line.finder();
            return std::make_unique<ActionFacing>(line.keyword, std::move(turned), line.finder());
        }
        case kActIdentifyAndMarkClusters: {
            // The words are read in order: marker name, finder, radius, score, then the threshold
            // last in the constructor call.
            CObjectDefinition* marker = requireBlueprint("MARKER", line.word());
            FinderPtr finder = line.finder();
            ValuePtr radius = line.value();
            ValuePtr score = line.value();
            return std::make_unique<ActionIdentifyAndMarkClusters>(marker, std::move(finder), std::move(radius),
                                                                   std::move(score), line.value());
        }
    }
    return std::make_unique<ActionDoNothing>();
}

// ---- OBJECT_CREATION blocks ----

void readObjectCreation(ScriptLines& lines, CObjectCreation& creation) {
    ReadNesting nesting;
    for (;;) {
        TextLine& line = lines.next();
        // The block ends at the first line whose first word begins with END_. Keywords not listed
        // below are skipped.
        if (std::strncmp(line.words[0], "END_", 4) == 0) return;
        // The cursor starts at word 1, after the keyword.
        WordCursor words(line.words, line.count, 1);
        const char* keyword = line.words[0];
        if (std::strcmp(keyword, "TYPE_TO_CREATE") == 0) {
            const char* objectClass = words.take();
            creation.blueprint = requireBlueprint(objectClass, words.take());
            // The mode records which of TYPE_TO_CREATE and MAPPED_TYPE_TO_CREATE came last; a
            // later one overrides the earlier.
            creation.mode = 1;
        } else if (std::strcmp(keyword, "MAPPED_TYPE_TO_CREATE") == 0) {
            const char* name = words.take();
            creation.typeTag = findName(gameSet.typeTags, name);
            // An unknown type tag is only noted, and the index stays negative.
            if (creation.typeTag < 0) noteProblem("no type tag \"%s\"", name);
            creation.mappingFinder = readFinder(words);
            creation.mode = 2;
        } else if (std::strcmp(keyword, "MATCH_APPEARANCE_OF") == 0) {
            creation.matchAppearance = readFinder(words);
        } else if (std::strcmp(keyword, "CONTROLLER") == 0) {
            creation.controller = readFinder(words);
        } else if (std::strcmp(keyword, "CREATE_AT") == 0) {
            creation.createAt = readPosition(words);
        } else if (std::strcmp(keyword, "POST_CREATION_SEQUENCE") == 0) {
            // The post-creation sequence reads the lines that follow as its own action block, so
            // its END_ line does not end this creation block.
            creation.postCreation = std::make_unique<ActionSequence>(readActionBlock(lines));
        }
    }
}
