#pragma once
// Undo and redo. Every edit the user makes is one action: it was done when it is added, and it
// undoes and redoes itself. Menus, keys, tool windows and the console all hand their edits to the
// one manager, editorActions, so nothing changes the world behind its back.
//
// Most edits are recorded with performEdit, which keeps the world as it was before and after the
// edit (the level writer's text in full precision, read back in memory). An edit that needs less
// (a terrain brush stroke keeps only its cells) derives its own action from EditorAction.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditorAction {
  public:
    virtual ~EditorAction() = default;
    // What the Edit menu shows after "Undo " and "Redo ": the command's menu item, "Delete selection".
    virtual std::string name() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Takes over the state after another action of the same name that followed it (joined moves).
    virtual void join(EditorAction& next) { (void)next; }
};

class ActionManager {
  public:
    // The steps kept; the oldest is forgotten beyond it.
    static constexpr size_t kMostSteps = 100;

    // Keeps an action that was just done; everything that could be redone is forgotten.
    void add(std::unique_ptr<EditorAction> action);
    // The same, but an action that follows one of the same name added this way, with nothing done
    // or undone between, joins it instead (the joined step undoes both).
    void addJoinable(std::unique_ptr<EditorAction> action);
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step undo and redo would take back or do again; "" when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // Take back the last step done, or do again the last one taken back. While the game runs both
    // are refused with a status message; false then, and when there is nothing to do.
    bool undo();
    bool redo();
    // The last step done, when it is the one the next edit of that name may join; null otherwise.
    EditorAction* joinableStep(const std::string& name);
    // The next joinable action starts a step of its own (a drag in a tool window was released).
    void endJoining() { lastJoinable_ = false; }
    // Forgets every step (a level was loaded).
    void clear();
    size_t stepCount() const { return steps_.size(); }

  private:
    std::vector<std::unique_ptr<EditorAction>> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest were undone
    bool lastJoinable_ = false;
};

extern ActionManager editorActions;

// Whether an edit may join the step before it: moves made key press after key press (or frame after
// frame while a key is held) are one step, as long as nothing else was done or undone between.
enum class EditMerge { Never, WithTheSameStep };

// Runs edit as one step named name. The edit answers whether it changed anything: when it did not
// (nothing selected, a refused case) no step is kept.
void performEdit(const std::string& name, const std::function<bool()>& edit, EditMerge merge = EditMerge::Never);

// The world when the game was last started, for "Reset to before start".
void rememberWorldAtStart();
bool worldAtStartRemembered();
// Stops the game and puts back the world it started from, as one step that can be undone; false
// when the game was never started.
bool resetToBeforeStart();
// Forgets the remembered start (a level was loaded).
void forgetWorldAtStart();
