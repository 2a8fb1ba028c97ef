// ORDER, TASK and ORDER_ASSIGNMENT blocks as the loader's second pass reads them, and the
// animation choice of tasks.

#include "gameset/order_definitions.h"

#include "script/actions.h"
#include "tests/support/model_placeholders.h"
#include "tests/unit/gameset/gameset_test_support.h"
#include "world/world.h"

namespace {

// Each helper uses the index a name table's find returns into the matching definitions vector, so
// it expects a declared name.
class OrderDefinitionsTest : public GameSetTest {
protected:
    static const COrder& order(const char* name) {
        return gameSet.orderDefinitions[size_t(gameSet.orders.find(name))];
    }
    static const CTask& task(const char* name) { return gameSet.taskDefinitions[size_t(gameSet.tasks.find(name))]; }
    static const COrderAssignment& assignment(const char* name) {
        return gameSet.orderAssignmentDefinitions[size_t(gameSet.orderAssignments.find(name))];
    }
    static std::vector<std::string> taskNames(const COrder& order) {
        std::vector<std::string> names;
        for (const CTask* each : order.tasks) names.push_back(each->name);
        return names;
    }
    // The words of a hook's placeholder actions, one string per action.
    static std::vector<std::string> actionsOf(const ActionSequence* sequence) {
        std::vector<std::string> lines;
        // A null hook gives an empty list, and actions other than placeholders are skipped.
        if (!sequence) return lines;
        for (const auto& action : sequence->actions)
            if (auto* placeholder = dynamic_cast<const ActionPlaceholder*>(action.get()))
                lines.push_back(joinedWords(placeholder->words));
        return lines;
    }
};

const char* const kOrders = R"(
ORDER_CATEGORY "Civil"
TASK_CATEGORY "Labour"
ANIMATION_TAG "Walk"
ANIMATION_TAG "Run"
DECLARE_ATTACHMENT_POINT_TYPE "Hand"
EQUATION "Hurry"
	ENODE CONSTANT 1
END_EQUATION
CHARACTER "Peasant"
END_CHARACTER

ORDER "Harvest"
	USE_TASK "Reap"
	USE_TASK "Nowhere"
	USE_TASK "Carry"
	FLAG CYCLE_ORDER
	FLAG NOTHING_ELSE
	CYCLE_ORDER
	IN_ORDER_CATEGORY "Civil"
	START_SEQUENCE
		ACTION SET_ITEM Food FINDER_SELF CONSTANT 1
		ALONE
	END_START_SEQUENCE
	TERMINATION_SEQUENCE
	END_TERMINATION_SEQUENCE
	PROXIMITY_SATISFIED_SEQUENCE
		ACTION TRACE "not an order's hook"
	END_PROXIMITY_SATISFIED_SEQUENCE
END_ORDER

ORDER "Spawn Peasant"
	CLASS_TYPE SPAWN
	FLAG CANNOT_INTERRUPT_ORDER
	IN_ORDER_CATEGORY "Military"
END_ORDER
ORDER "Spawn Nobody"
	CLASS_TYPE SPAWN
END_ORDER
ORDER "Spawn"
	CLASS_TYPE SPAWN
END_ORDER

TASK "Reap"
	CLASS_TYPE OBJECT_REFERENCE
	IN_TASK_CATEGORY "Labour"
	TASK_TARGET FINDER_SELF
	PROXIMITY_REQUIREMENT CONSTANT 3
	FLAG CYCLE_ORDER
	USE_PREVIOUS_TASK_TARGET
	REJECT_TARGET_IF_IT_IS_TERMINATED
	TERMINATE_ENTIRE_ORDER_IF_NO_TARGET
	IDENTIFY_TARGET_EACH_CYCLE
	SYNCH_ANIMATION_TO_FRACTION CONSTANT 0.5
	TRIGGER TIMER CONSTANT 2
		ACTION SEND_EVENT "On Idle" FINDER_SELF
	END_TRIGGER
	TRIGGER ATTACHMENT_POINT "Hand"
	END_TRIGGER
	TRIGGER STRUCK_FLOOR
		ACTION UPON_CONDITION CONSTANT 1
			ACTION TRACE "inside"
		END_CONDITION
	END_TRIGGER
	TRIGGER SPLASH
	END_TRIGGER
	PLAY_ANIMATION
		ON_EQUATION_SUCCESS "Hurry" "Run"
		DEFAULT_ANIMATION "Walk"
	END_PLAY_ANIMATION
	PLAY_ANIMATION_ONCE
	MOVEMENT_COMPLETED_SEQUENCE
		ACTION TRACE "there"
	END_MOVEMENT_COMPLETED_SEQUENCE
END_TASK

TASK "Carry"
	CLASS_TYPE WANDER
	PLAY_ANIMATION TAG "Run"
END_TASK

ORDER_ASSIGNMENT "Go Harvest"
	ORDER_TO_ASSIGN "Harvest"
	ORDER_ASSIGNMENT_MODE DO_LAST
	ORDER_TARGET FINDER_LEVEL
END_ORDER_ASSIGNMENT
ORDER_ASSIGNMENT "Muddled"
	ORDER_ASSIGNMENT_MODE SOMETIMES
	ORDER_TO_ASSIGN "Nobody"
END_IT
	ORDER_TARGET FINDER_LEVEL
END_ORDER_ASSIGNMENT
)";

TEST_F(OrderDefinitionsTest, OrdersKeepTheirTasksFlagsCategoryAndHooks) {
    write("Main.gs", kOrders);
    load();
    const COrder& harvest = order("Harvest");
    // An undeclared task is left out, with a line that says where it is named.
    EXPECT_EQ(taskNames(harvest), (std::vector<std::string>{"Reap", "Carry"}));
    // The line number 15 counts from the empty first line of kOrders.
    EXPECT_NE(trace.text().find("Main.gs:15: no task \"Nowhere\"; the line is left out."), std::string::npos)
        << trace.text();
    EXPECT_TRUE(harvest.cycleOrder);
    EXPECT_FALSE(harvest.cannotInterrupt);
    // An order with no CLASS_TYPE line gets kObjectReference.
    EXPECT_EQ(harvest.classType, kObjectReference);  // no CLASS_TYPE line
    // Civil is the first declared order category, so its index is 0.
    EXPECT_EQ(harvest.category, 0);
    EXPECT_EQ(actionsOf(harvest.hooks[kOrderStart].get()),
              std::vector<std::string>{"ACTION SET_ITEM Food FINDER_SELF CONSTANT 1"});
    // An empty TERMINATION_SEQUENCE block still makes a hook with no actions, while the missing
    // initialisation block leaves its hook null.
    ASSERT_NE(harvest.hooks[kOrderTermination], nullptr);
    EXPECT_TRUE(harvest.hooks[kOrderTermination]->actions.empty());
    EXPECT_EQ(harvest.hooks[kOrderInitialisation], nullptr);
    // A task's hook in an order is read as a block and dropped, so its END_ line pairs up.
    for (const auto& hook : harvest.hooks)
        for (const std::string& action : actionsOf(hook.get())) EXPECT_EQ(action.find("TRACE"), std::string::npos);
}

// The character name is the order name after its first six characters, "Spawn ": "Spawn Peasant"
// yields Peasant, "Spawn Nobody" a missing character, and "Spawn" nothing at all.
TEST_F(OrderDefinitionsTest, SpawnOrdersMakeTheCharacterTheirNameGivesAfterSixCharacters) {
    write("Main.gs", kOrders);
    load();
    EXPECT_EQ(order("Spawn Peasant").spawnBlueprint, &gameSet.definitions[size_t(findDefinition(kCharacter, "Peasant"))]);
    EXPECT_TRUE(order("Spawn Peasant").cannotInterrupt);
    // A named but undeclared category gives -1, unlike Carry's kNoCategory, which has no category
    // line.
    EXPECT_EQ(order("Spawn Peasant").category, -1);  // named but not declared
    EXPECT_EQ(order("Spawn Nobody").spawnBlueprint, nullptr);
    EXPECT_EQ(order("Spawn").spawnBlueprint, nullptr);
    EXPECT_EQ(order("Spawn Peasant").classType, kSpawn);
}

TEST_F(OrderDefinitionsTest, TasksKeepEverythingTheirBlockSays) {
    write("Main.gs", kOrders);
    load();
    const CTask& reap = task("Reap");
    EXPECT_EQ(reap.classType, kObjectReference);
    EXPECT_EQ(reap.category, 0);
    ASSERT_NE(reap.target, nullptr);
    ASSERT_NE(reap.proximity, nullptr);
    EXPECT_EQ(reap.proximity->evaluate({}), 3.0f);
    EXPECT_TRUE(reap.usePreviousTaskTarget && reap.rejectTargetIfTerminated);
    EXPECT_TRUE(reap.terminateEntireOrderIfNoTarget && reap.identifyTargetEachCycle);
    EXPECT_EQ(reap.synchFraction->evaluate({}), 0.5f);
    // SPLASH is kept as a fourth trigger of type -1 rather than being dropped.
    ASSERT_EQ(reap.triggers.size(), 4u);
    EXPECT_EQ(reap.triggers[0].type, kTimerTrigger);
    EXPECT_EQ(reap.triggers[0].period->evaluate({}), 2.0f);
    // The quotes around "On Idle" survive in the joined words, while "there" in the later hook
    // expectation appears without them.
    EXPECT_EQ(actionsOf(reap.triggers[0].sequence.get()),
              std::vector<std::string>{"ACTION SEND_EVENT \"On Idle\" FINDER_SELF"});
    EXPECT_EQ(reap.triggers[1].type, kAttachmentPointTrigger);
    // Hand is the first declared attachment point type; a non-timer trigger has no period.
    EXPECT_EQ(reap.triggers[1].attachmentPointType, 0);
    EXPECT_EQ(reap.triggers[1].period, nullptr);
    // A nested block inside a trigger pairs its own END_ line.
    EXPECT_EQ(reap.triggers[2].type, kStruckFloorTrigger);
    ASSERT_EQ(reap.triggers[2].sequence->actions.size(), 1u);
    EXPECT_EQ(reap.triggers[3].type, -1);
    ASSERT_TRUE(reap.animation.has_value());
    // DEFAULT_ANIMATION sets the default tag, and each ON_EQUATION_SUCCESS adds its tag to
    // animationTags.
    EXPECT_EQ(reap.animation->defaultTag, gameSet.animationTags.find("Walk"));
    EXPECT_EQ(reap.animation->animationTags, std::vector<int>{gameSet.animationTags.find("Run")});
    EXPECT_TRUE(reap.playOnce);
    EXPECT_EQ(actionsOf(reap.hooks[kMovementCompletedHook].get()), std::vector<std::string>{"ACTION TRACE there"});
    const CTask& carry = task("Carry");
    // CLASS_TYPE WANDER leaves -1, so that word is not one the task reader takes.
    EXPECT_EQ(carry.classType, -1);
    EXPECT_EQ(carry.category, kNoCategory);
    // The one-line form "PLAY_ANIMATION TAG" sets the default tag directly.
    EXPECT_EQ(carry.animation->defaultTag, gameSet.animationTags.find("Run"));
    EXPECT_TRUE(carry.triggers.empty());
}

TEST_F(OrderDefinitionsTest, AssignmentsEndAtAnyEndLine) {
    write("Main.gs", kOrders);
    load();
    const COrderAssignment& go = assignment("Go Harvest");
    EXPECT_EQ(go.order, &order("Harvest"));
    EXPECT_EQ(go.mode, kDoLast);
    EXPECT_NE(go.target, nullptr);
    // END_IT ends Muddled, so the later ORDER_TARGET is outside the block; SOMETIMES only warns
    // and leaves the mode at -1, and Nobody is not an order.
    const COrderAssignment& muddled = assignment("Muddled");
    EXPECT_EQ(muddled.mode, -1);
    EXPECT_EQ(muddled.order, nullptr);
    EXPECT_EQ(muddled.target, nullptr);
    EXPECT_NE(trace.text().find("WARNING: Unknown order assignment mode: SOMETIMES\n"), std::string::npos);
}

// The second block resets flags and hooks (CYCLE_ORDER and the start hook are gone) but appends
// its USE_TASK, so T is listed twice; the unquoted T still resolves.
TEST_F(OrderDefinitionsTest, ARepeatedBlockStartsAfreshButKeepsItsTasks) {
    write("Main.gs",
          "TASK \"T\"\nEND_TASK\n"
          "ORDER \"O\"\n\tUSE_TASK T\n\tFLAG CYCLE_ORDER\n\tSTART_SEQUENCE\n\tEND_START_SEQUENCE\nEND_ORDER\n"
          "ORDER \"O\"\n\tUSE_TASK T\nEND_ORDER\n");
    load();
    const COrder& once = order("O");
    EXPECT_EQ(once.tasks.size(), 2u);
    EXPECT_FALSE(once.cycleOrder);
    EXPECT_EQ(once.hooks[kOrderStart], nullptr);
}

TEST_F(OrderDefinitionsTest, ALowerCaseEndOrderEndsTheBlockOnlyInPassOne) {
    // Pass 0 skips to the exact END_ORDER and so never declares what lies between; pass 1 ends the
    // order at end_order and reads the blocks between without keeping them.
    write("Main.gs",
          "ORDER \"A\"\n\tFLAG CYCLE_ORDER\nend_order\n"
          "TASK \"B\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
          "EQUATION \"C\"\n\tENODE CONSTANT 1\nEND_EQUATION\n"
          "ORDER \"D\"\nEND_ORDER\n"
          "DECLARE_ITEM \"After\"\n");
    load();
    // Pass 0 skips from A to the first exact END_ORDER, which is D's, so B, C and D are never
    // declared, and reading resumes at DECLARE_ITEM.
    EXPECT_EQ(namesOf(gameSet.orders), Names{"A"});
    EXPECT_TRUE(gameSet.tasks.count == 0 && gameSet.equations.count == 0);
    EXPECT_TRUE(order("A").cycleOrder);
    EXPECT_GE(gameSet.items.find("After"), 0);
}

TEST_F(OrderDefinitionsTest, BlocksWithoutTheirEndAreUnexpectedEnds) {
    FatalCapture capture;
    // In the last text START_SEQUENCE takes END_ORDER as its end; in the second, PLAY_ANIMATION
    // takes END_TASK.
    for (const char* text : {"ORDER \"O\"\n\tSTART_SEQUENCE\n\tEND_START_SEQUENCE\nEND_ORDER\n"
                             "TASK \"T\"\n\tTRIGGER TIMER CONSTANT 1\n",
                             "TASK \"T\"\n\tPLAY_ANIMATION\nEND_TASK\n",
                             "ORDER \"O\"\n\tSTART_SEQUENCE\nEND_ORDER\n"}) {
        // A nested block takes the first END_ line after it, so the outer block never ends.
        EXPECT_EQ(loadFailure(text), "UEOF") << text;
    }
}

TEST_F(OrderDefinitionsTest, AnimationsAreChosenByEquationForTagsTheAppearanceHas) {
    // The same folder the object definition tests write models below, so Runner's appearance gets
    // a Run slot.
    writePlaceholderModel(std::filesystem::path(game.path()) / "saved/Veldmark Game Set/Models/Run.MESH3");
    write("Main.gs", std::string(kOrders) + R"(CHARACTER "Runner" "Models\"
END_CHARACTER
)");
    load();
    // The world is cleared before and after, so the two created objects stay within this test.
    clearWorld();
    CAnimationChoice choice = *task("Reap").animation;
    GameObject* runner = createObject(gameSet.definitions[size_t(findDefinition(kCharacter, "Runner"))], nullptr, 1);
    GameObject* peasant = createObject(gameSet.definitions[size_t(findDefinition(kCharacter, "Peasant"))], nullptr, 2);
    // Hurry is the constant 1 and succeeds, and Runner has a Run slot, so Run is chosen over the
    // default Walk.
    EXPECT_EQ(chooseAnimation(choice, *runner), gameSet.animationTags.find("Run"));
    // Without a Run animation the equation is passed over.
    EXPECT_EQ(chooseAnimation(choice, *peasant), gameSet.animationTags.find("Walk"));
    clearWorld();
}

}  // namespace
