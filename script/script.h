#pragma once
// The script families of the game set: value determiners (CValue), object finders (CFinder),
// position determiners (CPosition) and actions (CAction) with their sequences. The readers build
// them once, when the game set loads; the definitions that contain them own them; everything that
// runs script code passes a ScriptContext.
//
// The readers of the three inline families read the words of one line through a WordCursor and
// call each other for nested operands; the block readers (equations, finder definitions, action
// blocks) read whole lines through ScriptLines. Keywords are matched exactly, declared names
// without letter case; a required name that is not declared prints where the game set names it
// and ends in the fatal error "Something not found.".

#include <memory>
#include <utility>
#include <vector>

#include "script/script_context.h"
#include "world/world.h"

class WordCursor;
class ScriptLines;

// A value determiner or equation node: evaluates to a float. A value is true when it is greater
// than 0; yes/no results are exactly 1 or 0.
class CValue {
public:
    virtual ~CValue() = default;
    // The value in the context. Never changes the world; the RANDOM nodes draw from the one
    // generator, and inline finders keep their iteration state.
    virtual float evaluate(const ScriptContext& context) = 0;
};

// An object finder: started in a context, then asked for results until it yields none. It keeps
// its iteration state in itself, so one finder object serves one iteration at a time; users
// restart it at every use.
class CFinder {
public:
    virtual ~CFinder() = default;
    // A new finder of the same class and parameters, with duplicated sub-finders and fresh state.
    virtual std::unique_ptr<CFinder> duplicate() const = 0;
    // Begins a new iteration in the context, discarding an unfinished one.
    virtual void start(const ScriptContext& context) = 0;
    // The next raw result, or null when the iteration is over.
    virtual GameObject* fetch() = 0;
    // The next result as every user asks for it: fetch(), and for the finders that skip them,
    // without objects that are disabled or terminated. Null when the iteration is over. A result
    // is valid until the world changes.
    virtual GameObject* next() { return fetch(); }
};

// A position determiner: computes a place and a facing.
class CPosition {
public:
    virtual ~CPosition() = default;
    // Computes into out, which the caller passes with every field 0; the fields a determiner does
    // not set keep what was passed. Returns whether it found what it places by: false when a finder
    // it takes its location from yielded nothing (or FIRING_ATTACHMENT_POINT has no `self`), in
    // which case out is still set exactly as for any other computation (an empty location is 0).
    virtual bool compute(const ScriptContext& context, Placement& out) = 0;
};

// An action: one line of an action sequence.
class CAction {
public:
    virtual ~CAction() = default;
    // Runs the action; the caller's context is never changed (a copy is made where other slots
    // are needed).
    virtual void run(const ScriptContext& context) = 0;
};

// An ordered list of actions, run one after another in one context.
struct ActionSequence {
    std::vector<std::unique_ptr<CAction>> actions;
};

// ---- Readers ---------------------------------------------------------------------------------

// One inline value determiner, finder or position determiner at the cursor, with everything
// nested in it; the cursor moves past every word read. Unknown keywords give placeholders that
// fail when used (ValueUnknown, FinderUnknown, PositionUnknown).
std::unique_ptr<CValue> readValue(WordCursor& words);
std::unique_ptr<CFinder> readFinder(WordCursor& words);
std::unique_ptr<CPosition> readPosition(WordCursor& words);

// One ENODE line of an equation and, recursively, the lines of its operands. Null at the line
// END_EQUATION, after which no further line of the block is read (the block's end was met).
std::unique_ptr<CValue> readEquationNode(ScriptLines& lines);
// One line of an object finder definition and, for compound finders, its sub-finder lines. Null at
// END_OBJECT_FINDER_DEFINITION, after which no further line of the block is read.
std::unique_ptr<CFinder> readFinderDefinitionLine(ScriptLines& lines);

// The action of the line ScriptLines read last (its first word is not examined, the second is the
// keyword); a flow action goes on to read its own block from the lines after it.
std::unique_ptr<CAction> readAction(ScriptLines& lines);
// The action lines up to the next line whose first word begins with "END_" (that line included);
// lines of one word are skipped; the end of the text is the fatal error "UEOF".
ActionSequence readActionBlock(ScriptLines& lines);

// ---- Running ---------------------------------------------------------------------------------

// Runs each action in order in the context.
void runSequence(const ActionSequence& sequence, const ScriptContext& context);
// The equation's root evaluated in the context: 0 for an equation that does not exist or has no
// root. Callers that run it for another object pass a copy with that `self`.
float evaluateEquation(int equation, const ScriptContext& context);
// The average placement of the finder's results, started in the context, with the height taken
// from the terrain at the averaged x and z; all 0 when it yields nothing. Also the number of
// results.
std::pair<Placement, int> locationOf(CFinder& finder, const ScriptContext& context);

// While a command's start sequence runs, FINDER_TARGET reads the context's `target` slot instead of
// the target of the current task (the command runner turns it on and off).
extern bool commandSequenceSwitch;
// The world position the latest attachment point trigger fired at; FIRING_ATTACHMENT_POINT reads
// it.
extern float firingAttachmentPoint[3];
