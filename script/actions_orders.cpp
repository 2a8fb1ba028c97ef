// The order actions: giving orders through an order assignment, and cancelling or terminating the
// front order or its current task of objects.

#include "gameset/gameset.h"
#include "gameset/order_definitions.h"
#include "orders/orders.h"
#include "script/actions.h"
#include "script/script_local.h"

namespace {

// Gives each object the finder collects an order through one order assignment definition, which is
// looked up by index on every run.
class ActionAssignOrderVia : public CAction {
  public:
    ActionAssignOrderVia(int assignment, FinderPtr finder)
        : assignment(assignment), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override {
        // A negative index means an undeclared assignment. An index past the definitions table is
        // also refused. Either way the run returns before the finder is evaluated, so nothing is
        // collected or given.
        if (assignment < 0 || size_t(assignment) >= gameSet.orderAssignmentDefinitions.size()) return;
        const COrderAssignment& definition = gameSet.orderAssignmentDefinitions[size_t(assignment)];
        // Every collected object gets the same definition and the caller's context.
        forEachCollected(*finder, context,
                         [&](GameObject* object) { assignOrderVia(object, definition, context); });
    }

  private:
    int assignment;  // -1: an undeclared assignment, which gives nothing
    FinderPtr finder;
};

// TERMINATE_TASK, TERMINATE_ORDER, CANCEL_ORDER: the operation for each result.
class ActionOnEachResult : public CAction {
  public:
    ActionOnEachResult(void (*operation)(GameObject*), FinderPtr finder)
        : operation(operation), finder(std::move(finder)) {}
    void run(const ScriptContext& context) override { forEachCollected(*finder, context, operation); }

  private:
    void (*operation)(GameObject*);
    FinderPtr finder;
};

// TERMINATE_THIS_TASK, TERMINATE_THIS_ORDER: the operation for `self`.
class ActionOnSelf : public CAction {
  public:
    explicit ActionOnSelf(void (*operation)(GameObject*)) : operation(operation) {}
    void run(const ScriptContext& context) override {
        // When self resolves to no object, the operation is skipped.
        if (GameObject* self = resolve(context.self)) operation(self);
    }

  private:
    void (*operation)(GameObject*);
};

}  // namespace

// Builds the action for one order keyword. For ASSIGN_ORDER_VIA the assignment name comes before
// the finder on the line. The THIS variants read no finder and act only on self. A keyword outside
// the switch yields an action that does nothing.
std::unique_ptr<CAction> readOrderAction(ActionLine& line) {
    switch (line.keyword) {
        case kActAssignOrderVia: {
            int assignment = line.optional(gameSet.orderAssignments, "order assignment");
            return std::make_unique<ActionAssignOrderVia>(assignment, line.finder());
        }
        case kActTerminateThisTask:
            return std::make_unique<ActionOnSelf>(terminateTask);
        case kActTerminateThisOrder:
            return std::make_unique<ActionOnSelf>(terminateOrder);
        case kActTerminateTask:
            return std::make_unique<ActionOnEachResult>(terminateTask, line.finder());
        case kActTerminateOrder:
            return std::make_unique<ActionOnEachResult>(terminateOrder, line.finder());
        case kActCancelOrder:
            return std::make_unique<ActionOnEachResult>(cancelOrder, line.finder());
    }
    return std::make_unique<ActionDoNothing>();
}
