// The action manager: steps done, undone and redone in order, redo forgotten by a new edit, a
// bounded history, joined moves, and no undo while the game runs.

#include <gtest/gtest.h>

#include "editor/actions.h"
#include "shell/frame_loop.h"

namespace {

// An action that counts into a shared log what it does.
class LoggedAction : public EditorAction {
  public:
    LoggedAction(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
    std::string name() const override { return name_; }
    void undo() override { *log_ += "-" + name_; }
    void redo() override { *log_ += "+" + name_; }
    void join(EditorAction& next) override { *log_ += "&" + next.name(); }

  private:
    std::string name_;
    std::string* log_;
};

class ActionManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { frameState = FrameState{}; }
    void TearDown() override { frameState = FrameState{}; }
    void add(ActionManager& manager, const char* name) { manager.add(std::make_unique<LoggedAction>(name, &log)); }
    std::string log;
};

TEST_F(ActionManagerTest, UndoAndRedoWalkTheStepsInOrder) {
    ActionManager manager;
    EXPECT_FALSE(manager.undo());
    EXPECT_EQ(manager.undoName(), "");
    add(manager, "a");
    add(manager, "b");
    EXPECT_EQ(manager.undoName(), "b");
    EXPECT_TRUE(manager.undo());
    EXPECT_TRUE(manager.undo());
    EXPECT_FALSE(manager.undo());
    EXPECT_EQ(manager.redoName(), "a");
    EXPECT_TRUE(manager.redo());
    EXPECT_EQ(log, "-b-a+a");
    // A new edit forgets what could have been redone.
    add(manager, "c");
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.stepCount(), 2u);
    EXPECT_TRUE(manager.undo());
    EXPECT_EQ(manager.undoName(), "a");
    EXPECT_EQ(log, "-b-a+a-c");
}

TEST_F(ActionManagerTest, TheOldestStepsAreForgottenBeyondTheLimit) {
    ActionManager manager;
    for (size_t i = 0; i < ActionManager::kMostSteps + 5; ++i) add(manager, std::to_string(i).c_str());
    EXPECT_EQ(manager.stepCount(), ActionManager::kMostSteps);
    size_t undone = 0;
    while (manager.undo()) ++undone;
    EXPECT_EQ(undone, ActionManager::kMostSteps);
    EXPECT_EQ(manager.redoName(), "5");
}

// Moves one after another are one step; anything done or undone between starts a new one.
TEST_F(ActionManagerTest, JoinableStepsJoinOnlyTheStepJustBefore) {
    ActionManager manager;
    auto move = [&] { manager.addJoinable(std::make_unique<LoggedAction>("Move", &log)); };
    move();
    move();
    move();
    EXPECT_EQ(manager.stepCount(), 1u);
    add(manager, "Rotate");
    move();
    EXPECT_EQ(manager.stepCount(), 3u);
    manager.undo();
    move();  // after an undo: a step of its own
    EXPECT_EQ(manager.stepCount(), 3u);
    EXPECT_EQ(log, "&Move&Move-Move");
    // A step added with add() is never joined, even under the same name.
    add(manager, "Move");
    move();
    EXPECT_EQ(manager.stepCount(), 5u);
}

TEST_F(ActionManagerTest, NothingIsUndoneOrRedoneWhileTheGameRuns) {
    ActionManager manager;
    add(manager, "a");
    manager.undo();
    add(manager, "b");
    manager.undo();
    frameState.gameRunning = true;
    EXPECT_FALSE(manager.undo());
    EXPECT_FALSE(manager.redo());
    EXPECT_EQ(frameState.notice.text, "Undo and redo are not possible while the game runs.");
    frameState.gameRunning = false;
    EXPECT_TRUE(manager.redo());
    EXPECT_EQ(log, "-a-b+b");
}

}  // namespace
