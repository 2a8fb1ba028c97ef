// SPAWN tasks: what the spawner's items say while it trains, where the new object stands and whose
// it is, the parameter block it is handed, and the events it hears.

#include <gtest/gtest.h>

#include <memory>

#include "tests/unit/orders/orders_test_support.h"

namespace {

// The hut trains a recruit: the task's timer ends it half a second after it starts.
const char* const kSpawnGameSet = R"(
GAME_EVENT "Trained"
CHARACTER "Recruit"
	ITEM "Hit Point Capacity" 40
END_CHARACTER
ORDER "Spawn Recruit"
	CLASS_TYPE SPAWN
	USE_TASK "Train"
END_ORDER
ORDER "Spawn Nobody"
	CLASS_TYPE SPAWN
	USE_TASK "Train"
END_ORDER
ORDER "Drill Recruit"
	USE_TASK "Train"
END_ORDER
TASK "Train"
	CLASS_TYPE SPAWN
	TRIGGER TIMER CONSTANT 0.5
		ACTION TERMINATE_THIS_TASK
	END_TRIGGER
	TERMINATION_SEQUENCE
		ACTION SEND_EVENT "Trained" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK
ORDER "Guard"
	USE_TASK "Guard"
END_ORDER
TASK "Guard"
	PROXIMITY_REQUIREMENT CONSTANT 100
END_TASK
)";

class SpawnTest : public OrdersTest {
  protected:
    std::string extraGameSet() const override { return std::string(kSpawnGameSet) + kWalkOrder; }

    // The objects of player 10 made since the test began (ids from 1000 on).
    static std::vector<GameObject*> recruits() {
        std::vector<GameObject*> made;
        for (GameObject* child : object(10)->children)
            if (child->id >= 1000) made.push_back(child);
        return made;
    }
    // Gives the hut the order and runs the updates (125 ms each) up to the one that ends the task.
    std::string train(const char* order = "Spawn Recruit") {
        give(order, kForgetEverythingElse, 13);
        update(4, 125);
        return updates(1, 125);
    }
    static ParameterBlock block(const char* order, GameObject* target, float destinationX, float faceX) {
        ParameterBlock made;
        made.order = gameSet.orders.find(order);
        made.object = handleOf(target);
        made.destination[0] = destinationX;
        made.destination[1] = 35.0f;
        made.positionToFace[0] = faceX;
        made.positionToFace[1] = 2.0f;
        return made;
    }
};

TEST_F(SpawnTest, TheRecruitStandsOnTheGroundWhereTheHutStandsAndBelongsToItsPlayer) {
    give("Spawn Recruit", kForgetEverythingElse, 13);
    setItem(object(13), kHitPointsOfObjectBeingSpawnedItem, 7.0f);
    update(1, 125);
    EXPECT_EQ(getItem(object(13), kHitPointsOfObjectBeingSpawnedItem), 0.0f) << "training starts from 0";
    EXPECT_EQ(getItem(object(13), kHitPointCapacityOfObjectBeingSpawnedItem), 40.0f) << "the recruit's capacity";
    setItem(object(13), kHitPointsOfObjectBeingSpawnedItem, 25.0f);
    update(3, 125);
    EXPECT_TRUE(recruits().empty());

    // The timer fires at 0.625 s. The recruit hears ON_SPAWN before the hut's termination sequence.
    EXPECT_EQ(updates(1, 125), "On Spawn@1000 Trained@13");
    ASSERT_EQ(recruits().size(), 1u);
    GameObject* recruit = recruits()[0];
    EXPECT_EQ(recruit->definition->name, "Recruit");
    EXPECT_EQ(resolve(recruit->player), object(10));
    EXPECT_EQ(recruit->placement.position[0], 12.0f);
    EXPECT_EQ(recruit->placement.position[2], 12.0f);
    EXPECT_EQ(object(13)->placement.position[1], 0.0f);
    EXPECT_GT(GetHeight(12.0f, 12.0f), 0.0f);
    EXPECT_FLOAT_EQ(recruit->placement.position[1], GetHeight(12.0f, 12.0f)) << "on the ground, not at the hut's height";
    EXPECT_EQ(getItem(object(13), kHitPointsOfObjectBeingSpawnedItem), 0.0f);
    EXPECT_TRUE(recruit->orderQueue.empty()) << "without a parameter block it is given nothing";
    EXPECT_EQ(updates(1, 125), "On Idle@13");
}

TEST_F(SpawnTest, OnSpawnIsSentWithTheRecruitAsSelf) {
    std::vector<uint32_t> selves;
    setEventObserver([&](const ScriptContext* context, GameObject& receiver, int event) {
        if (event != kOnSpawn) return;
        GameObject* self = context ? resolve(context->self) : nullptr;
        selves.push_back(self ? self->id : 0);
        EXPECT_EQ(&receiver, self);
    });
    train();
    EXPECT_EQ(selves, std::vector<uint32_t>{1000});
}

TEST_F(SpawnTest, OnlyASpawnOrderWithABlueprintMakesAnything) {
    struct Case {
        const char* order;
        float capacity;
        size_t made;
        const char* why;
    };
    const Case cases[] = {
        {"Spawn Recruit", 40, 1, "the order's name after \"Spawn \" is a character"},
        {"Spawn Nobody", 0, 0, "no character of that name"},
        {"Drill Recruit", 0, 0, "a SPAWN task in an order of another class has no blueprint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (GameObject* made : recruits()) removeObject(made);
        std::string spawned = "On Spawn@" + std::to_string(world.nextUniqueId) + " ";
        EXPECT_EQ(train(c.order), (c.made ? spawned : "") + "Trained@13");
        EXPECT_EQ(getItem(object(13), kHitPointCapacityOfObjectBeingSpawnedItem), c.capacity);
        EXPECT_EQ(recruits().size(), c.made);
        cancelAllOrders(object(13));
    }
}

TEST_F(SpawnTest, TheHutsParameterBlockIsHandedToTheRecruit) {
    // The block: an order, an object (the flag 40 at (50, 50)), a destination (x, 35) and a position
    // to face (x, 2), x negative meaning none.
    struct Case {
        ParameterBlock block;
        std::vector<std::pair<float, float>> destinations;
        float faceX;
        uint32_t target;
        const char* why;
    };
    const Case cases[] = {
        {block("Walk", object(40), 30, 1), {{50, 50}, {30, 35}}, 1, 0,
         "a walk goes to the object, then to the destination, and faces the position"},
        {block("Walk", nullptr, 30, 1), {{30, 35}}, 1, 0, "without an object only the destination"},
        {block("Walk", object(40), -1, -1), {{50, 50}}, -1, 0, "no destination, nothing to face"},
        {block("Guard", object(40), 30, 1), {}, -1, 40, "another task takes the object as its target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        resetGameTime();
        for (GameObject* made : recruits()) removeObject(made);
        object(13)->parameterBlock = std::make_unique<ParameterBlock>(c.block);
        uint32_t id = world.nextUniqueId;
        // Busy before it hears that it was spawned.
        EXPECT_EQ(train(), "On Busy@" + std::to_string(id) + " On Spawn@" + std::to_string(id) + " Trained@13");
        GameObject* recruit = object(id);
        ASSERT_NE(recruit, nullptr);
        ASSERT_EQ(queue(id), std::vector<std::string>{gameSet.orderDefinitions[size_t(c.block.order)].name});
        const TaskInstance& first = front(id).tasks[0];
        EXPECT_EQ(first.destinations, c.destinations);
        EXPECT_EQ(first.faceTowards[0], c.faceX);
        if (c.faceX >= 0) {
            EXPECT_EQ(first.faceTowards[1], 2.0f);
        }
        EXPECT_EQ(first.target.empty() ? 0u : first.target.id, c.target);
        // Made during this update's pass over the orders, the recruit starts at the next one.
        EXPECT_EQ(front(id).processState, kNotStarted);
        update(1, 125);
        EXPECT_EQ(front(id).processState, kActive);
        cancelAllOrders(object(13));
    }
}

}  // namespace
