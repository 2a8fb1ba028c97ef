// How the valley's objects answer events, and the sequences that run later. The actions inside
// come as the script runtime grows; the names are what levels and savegames refer to.

REACTION "Greet Neighbour"
	TRIGGERED_BY "On Share Tile"
END_REACTION

REACTION "Guard Alarm"
	TRIGGERED_BY "On Object Enters"
END_REACTION

REACTION "Harvest Festival"
	TRIGGERED_BY "On Harvest"
END_REACTION

ACTION_SEQUENCE "Ring Bell"
	ACTION SEND_EVENT "On Object Enters" FINDER_ALIAS "Town Guard"
END_ACTION_SEQUENCE

// Every farm hand of the player goes out to harvest; the hungry ones eat first.
ACTION_SEQUENCE "Bring In The Harvest"
	ACTION ASSIGN_ORDER_VIA "Go Harvest" FINDER_RESULTS "Farm Hands"
	ACTION UPON_CONDITION EQUATION_RESULT "Is Hungry" FINDER_SELF
		ACTION INCREASE_ITEM "Food" FINDER_SELF CONSTANT 5
	END_CONDITION
END_ACTION_SEQUENCE
