/*
 * Records edits as whole-world snapshots and runs the undo list kept in editorActions. performEdit
 * captures the world before and after an edit (level text, selected ids, controlled client index,
 * level paths) and stores the pair as one WorldSnapshotAction, whose undo and redo each restore
 * one side. The manager keeps steps_ with the first done_ of them done; adding a step drops the
 * undone tail, and a joinable add may fold into the last step instead. A separately remembered
 * snapshot lets "Reset to before start" put back the world the game started from, as an ordinary
 * step that can be undone.
 */
#include "editor/actions.h"

#include <algorithm>

#include "editor/editor.h"
#include "editor/selection.h"
#include "savegame/savegame.h"
#include "shell/frame_loop.h"
#include "world/world.h"

ActionManager editorActions;

namespace {

// The world as text, and what the text does not carry that the editor keeps across an undo: the
// selection (by ids), which client is controlled, and the level header's game set and map paths
// (restoring keeps the loaded game set and map, so the text's lines for them are read past).
struct WorldState {
    std::string text;
    std::vector<uint32_t> selectedIds;
    int controlledClient = -1;  // index in the client states, -1 none
    std::string gameSetPath;
    std::string mapName;
};

// Selected objects are kept by id, since restoreWorld looks them up again with findObjectById;
// handles that no longer resolve are skipped.
WorldState captureWorld() {
    WorldState state;
    state.text = worldSnapshotText();
    for (ObjectHandle handle : world.editorSelection)
        if (GameObject* object = resolve(handle)) state.selectedIds.push_back(object->id);
    // The controlled client is stored as its index in clientStates; it stays -1 when no entry
    // matches.
    for (size_t i = 0; i < world.clientStates.size(); ++i)
        if (world.clientStates[i].get() == world.controlledClient) state.controlledClient = int(i);
    state.gameSetPath = levelFile.gameSetPath;
    state.mapName = levelFile.mapName;
    return state;
}

void restoreWorld(const WorldState& state) {
    // The paths are written back after the snapshot is read, so the loaded game set and map stay
    // as they were.
    restoreWorldSnapshot(state.text);
    levelFile.gameSetPath = state.gameSetPath;
    levelFile.mapName = state.mapName;
    for (uint32_t id : state.selectedIds) selectObject(findObjectById(id));
    // The controlled client is only set when the saved index still fits the restored clientStates;
    // otherwise it is left as the restore left it.
    if (state.controlledClient >= 0 && size_t(state.controlledClient) < world.clientStates.size())
        world.controlledClient = world.clientStates[size_t(state.controlledClient)].get();
    refreshSelectionText();
}

class WorldSnapshotAction : public EditorAction {
  public:
    WorldSnapshotAction(std::string name, WorldState before, WorldState after)
        : name_(std::move(name)), before_(std::move(before)), after_(std::move(after)) {}
    std::string name() const override { return name_; }
    void undo() override { restoreWorld(before_); }
    void redo() override { restoreWorld(after_); }
    // Keeps its own before_ and takes the later action's after_. For example, joining move A→B
    // with move B→C gives one step that undoes to A and redoes to C.
    void join(EditorAction& next) override { after_ = std::move(static_cast<WorldSnapshotAction&>(next).after_); }

  private:
    std::string name_;
    WorldState before_, after_;
};

bool refusedWhileRunning() {
    if (!frameState.gameRunning) return false;
    showStatus("Undo and redo are not possible while the game runs.");
    return true;
}

WorldState worldAtStart;
bool startRemembered = false;

}  // namespace

EditorAction* ActionManager::joinableStep(const std::string& name) {
    // Joining needs three things: the last add was addJoinable, there is a step, and nothing is
    // undone (done_ is at the end of steps_).
    if (!lastJoinable_ || done_ == 0 || done_ != steps_.size()) return nullptr;
    EditorAction* last = steps_[done_ - 1].get();
    return last->name() == name ? last : nullptr;
}

void ActionManager::add(std::unique_ptr<EditorAction> action) {
    lastJoinable_ = false;
    // Cuts off every undone step, so a new edit ends the redo chain.
    steps_.resize(done_);
    steps_.push_back(std::move(action));
    // Past kMostSteps the oldest step is dropped; done_ is then the new size, 100.
    if (steps_.size() > kMostSteps) steps_.erase(steps_.begin());
    done_ = steps_.size();
}

std::string ActionManager::undoName() const {
    return canUndo() ? steps_[done_ - 1]->name() : std::string();
}

std::string ActionManager::redoName() const {
    return canRedo() ? steps_[done_]->name() : std::string();
}

bool ActionManager::undo() {
    if (refusedWhileRunning() || !canUndo()) return false;
    lastJoinable_ = false;
    // After the decrement, done_ indexes the step just undone, which is where redo finds it as
    // steps_[done_].
    steps_[--done_]->undo();
    return true;
}

bool ActionManager::redo() {
    if (refusedWhileRunning() || !canRedo()) return false;
    lastJoinable_ = false;
    steps_[done_++]->redo();
    return true;
}

void ActionManager::clear() {
    steps_.clear();
    done_ = 0;
    lastJoinable_ = false;
}

void ActionManager::addJoinable(std::unique_ptr<EditorAction> action) {
    if (EditorAction* last = joinableStep(action->name())) {
        // The new action only hands over its after-state and is destroyed on return.
        last->join(*action);
        return;
    }
    add(std::move(action));
    // Set after add, because add clears it.
    lastJoinable_ = true;
}

void performEdit(const std::string& name, const std::function<bool()>& edit, EditMerge merge) {
    WorldState before = captureWorld();
    // When the edit reports no change, the before-state is discarded and no step is kept.
    if (!edit()) return;
    refreshSelectionText();
    auto action = std::make_unique<WorldSnapshotAction>(name, std::move(before), captureWorld());
    if (merge == EditMerge::WithTheSameStep)
        editorActions.addJoinable(std::move(action));
    else
        editorActions.add(std::move(action));
}

void rememberWorldAtStart() {
    worldAtStart = captureWorld();
    startRemembered = true;
}

bool worldAtStartRemembered() {
    return startRemembered;
}

bool resetToBeforeStart() {
    if (!startRemembered) return false;
    // Cleared first, so undo is no longer refused afterwards; the step's before-state is the world
    // as it ran at the moment of the reset.
    frameState.gameRunning = false;
    performEdit("Reset to before start", [] {
        restoreWorld(worldAtStart);
        return true;
    });
    return true;
}

void forgetWorldAtStart() {
    worldAtStart = WorldState{};
    startRemembered = false;
}
