// How the valley's objects answer events, the harvest basket they send each other, how a peasant
// is mustered into the guard, and the sequences that run later.

GAME_EVENT "On Harvest Delivered"
GAME_EVENT "On Muster"

// Two people on one tile cheer each other up.
REACTION "Greet Neighbour"
	TRIGGERED_BY "On Share Tile"
	ACTION INCREASE_ITEM "Morale" FINDER_SELF CONSTANT 1
	ACTION INCREASE_ITEM "Morale" FINDER_PACKAGE_SENDER CONSTANT 1
END_REACTION

// A guard who sees someone enter grows wary, and the town guard hears of it.
REACTION "Guard Alarm"
	TRIGGERED_BY "On Object Enters"
	ACTION DECREASE_ITEM "Morale" FINDER_SELF CONSTANT 1
	ACTION TRACE_FINDER_RESULTS "Alarm raised by" FINDER_PACKAGE_SENDER
END_REACTION

// Whoever brings in the harvest sends a basket to their player and feels better for it.
REACTION "Harvest Festival"
	TRIGGERED_BY "On Harvest"
	ACTION SEND_PACKAGE "Harvest Basket" FINDER_PLAYER
	ACTION INCREASE_ITEM "Morale" FINDER_SELF CONSTANT 2
END_REACTION

CHARACTER_EXTENSION "Peasant"
	INTRINSIC_REACTION "Harvest Festival"
END_CHARACTER_EXTENSION

PACKAGE "Harvest Basket"
	ITEM_MODIFICATION INCREASE "Food" CONSTANT 10
	ITEM_MODIFICATION REDUCE "Wood" CONSTANT 1
	RELATED_PARTY FINDER_SELF
	GAME_EVENT "On Harvest Delivered"
END_PACKAGE

// A player counts the baskets it received, but only while it is not starving.
EQUATION "Has Food"
	ENODE GREATER_THAN
		ENODE ITEM_VALUE "Food" FINDER_SELF
		ENODE CONSTANT 0
END_EQUATION

PACKAGE_RECEIPT_TRIGGER "Basket Arrived"
	TRIGGERED_BY "On Harvest Delivered"
	ASSESSMENT "Has Food"
END_PACKAGE_RECEIPT_TRIGGER

REACTION "Count Baskets"
	TRIGGERED_BY "Basket Arrived"
	ACTION INCREASE_ITEM "Morale" FINDER_SELF CONSTANT 1
END_REACTION

PLAYER_EXTENSION "Human Player"
	INTRINSIC_REACTION "Count Baskets"
END_PLAYER_EXTENSION

// Mustering: every farm hand of the player trains a soldier who stands beside them, looks like
// them and joins the town guard.
OBJECT_CREATION "Recruit"
	TYPE_TO_CREATE CHARACTER "Soldier"
	CONTROLLER FINDER_PLAYER
	CREATE_AT IN_FRONT_OF FINDER_SELF CONSTANT 3
	MATCH_APPEARANCE_OF FINDER_SELF
	POST_CREATION_SEQUENCE
		ACTION ASSIGN_ALIAS "Town Guard" FINDER_SELF
		ACTION SET_ITEM "Morale" FINDER_SELF CONSTANT 10
	END_POST_CREATION_SEQUENCE
END_OBJECT_CREATION

REACTION "Answer Muster"
	TRIGGERED_BY "On Muster"
	ACTION CREATE_OBJECT_VIA "Recruit" FINDER_RESULTS "Farm Hands"
END_REACTION

CHARACTER_EXTENSION "Soldier"
	INTRINSIC_REACTION "Answer Muster"
END_CHARACTER_EXTENSION

ACTION_SEQUENCE "Ring Bell"
	ACTION SEND_EVENT "On Object Enters" FINDER_ALIAS "Town Guard"
END_ACTION_SEQUENCE

// Every farm hand of the player goes out to harvest; the hungry ones eat first.
ACTION_SEQUENCE "Bring In The Harvest"
	ACTION ASSIGN_ORDER_VIA "Go Harvest" FINDER_RESULTS "Farm Hands"
	ACTION UPON_CONDITION EQUATION_RESULT "Is Hungry" FINDER_SELF
		ACTION INCREASE_ITEM "Food" FINDER_SELF CONSTANT 5
	END_CONDITION
	ACTION SEND_EVENT "On Harvest" FINDER_RESULTS "Farm Hands"
END_ACTION_SEQUENCE

// The guard musters new soldiers, arms the farm hands that are left and dismisses the oldest
// guard; what is left of the old mill is cleared away.
ACTION_SEQUENCE "Call To Arms"
	ACTION SEND_EVENT "On Muster" FINDER_ALIAS "Town Guard"
	ACTION CONVERT_TO CHARACTER "Soldier" FINDER_RESULTS "Farm Hands"
	ACTION SWITCH_HIGHEST
		CASE ITEM_VALUE "Morale" FINDER_SELF
			ACTION TRACE "The guard is in good spirits"
		END_CASE
		CASE CONSTANT 5
			ACTION TRACE "The guard needs cheering up"
		END_CASE
	END_SWITCH
END_ACTION_SEQUENCE

ACTION_SEQUENCE "Dismiss Guard"
	ACTION REMOVE FINDER_ALIAS "Town Guard"
END_ACTION_SEQUENCE

// When a game in the valley starts, the town guard musters its first recruits.
REACTION "Morning Muster"
	TRIGGERED_BY ON_LEVEL_START
	ACTION SEND_EVENT "On Muster" FINDER_ALIAS "Town Guard"
END_REACTION

LEVEL_EXTENSION "Valley"
	INTRINSIC_REACTION "Morning Muster"
END_LEVEL_EXTENSION
