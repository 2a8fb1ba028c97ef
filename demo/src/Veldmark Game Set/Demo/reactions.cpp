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
END_ACTION_SEQUENCE

ACTION_SEQUENCE "Bring In The Harvest"
END_ACTION_SEQUENCE
