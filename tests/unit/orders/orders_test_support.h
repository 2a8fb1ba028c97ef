#pragma once
// The script tests' small world with a game clock driven by hand, a log of every event sent (the
// order and task hooks of the game set below send one event each, named after the hook), and
// helpers to give orders and run game updates.

#include <string>
#include <vector>

#include "gameset/order_definitions.h"
#include "orders/game_time.h"
#include "orders/orders.h"
#include "platform/system.h"
#include "script/events.h"
#include "tests/unit/script/script_test_support.h"

// An order of one MOVE task, "Walk", for game sets of tests that walk.
inline const char* const kWalkOrder = R"(
ORDER "Walk"
	USE_TASK "Walk"
END_ORDER
TASK "Walk"
	CLASS_TYPE MOVE
END_TASK
)";

class OrdersTest : public ScriptTest {
  protected:
    std::vector<std::string> log;  // every event sent, by name, with "|" between updates

    void SetUp() override {
        ScriptTest::SetUp();
        resetGameTime();
        timeManager.gameSpeed = 1.0f;
        platform::driveTicksByHand(0);
        resetRealClock();
        setEventObserver([this](const ScriptContext*, GameObject& receiver, int event) {
            std::string entry = gameSet.events.at(uint32_t(event));
            if (receiver.id != 11) entry += "@" + std::to_string(receiver.id);
            log.push_back(entry);
        });
    }
    void TearDown() override {
        setEventObserver({});
        platform::useSystemTicks();
        timeManager.gameSpeed = 1.0f;
        resetGameTime();
        ScriptTest::TearDown();
    }

    // Game updates after each of which the tick counter moved on by ms.
    void update(int count = 1, uint32_t ms = 100) {
        for (int i = 0; i < count; ++i) {
            platform::advanceTicks(ms);
            gameUpdate();
        }
    }
    // The log of each of count updates, the updates' logs joined by " | ".
    std::string updates(int count, uint32_t ms = 100) {
        std::string joined;
        for (int i = 0; i < count; ++i) {
            log.clear();
            update(1, ms);
            if (i > 0) joined += " | ";
            joined += joinedLog();
        }
        return joined;
    }
    std::string joinedLog() const {
        std::string joined;
        for (const std::string& entry : log) joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }
    // What giving the order logged.
    std::string give(const char* order, int mode = kForgetEverythingElse, uint32_t id = 11,
                     GameObject* target = nullptr) {
        log.clear();
        assignOrder(object(id), &orderNamed(order), mode, target);
        return joinedLog();
    }
    static const COrder& orderNamed(const char* name) {
        return gameSet.orderDefinitions.at(size_t(gameSet.orders.find(name)));
    }
    static OrderInstance& front(uint32_t id = 11) { return object(id)->orderQueue.front(); }
    static std::vector<std::string> queue(uint32_t id = 11) {
        std::vector<std::string> names;
        for (const OrderInstance& order : object(id)->orderQueue) names.push_back(order.order->name);
        return names;
    }
};
