// ORDER_CONFIGURATION: an object's orders with their tasks and triggers.
//
// The running orders come with the order runtime. Until then their block is read past whole and
// nothing is written for it, so a savegame's orders do not survive saving yet. The reader and the
// writer of the block go here, beside each other, once the order records exist.

#include "savegame/savegame_local.h"

void readOrderConfiguration(SavegameText& text, GameObject* /*object*/) {
    text.skipBlockTo("END_ORDER_CONFIGURATION");
}

void writeOrderConfiguration(SavegameOut& /*out*/, const GameObject& /*object*/, int /*tabs*/) {
    // Nothing to write until objects keep their orders.
}

// Until objects keep their orders, every object counts as having them, so that the AI controller's
// order-assigned objects read from a file are written back rather than dropped.
bool objectHasOrders(const GameObject& /*object*/) {
    return true;
}
