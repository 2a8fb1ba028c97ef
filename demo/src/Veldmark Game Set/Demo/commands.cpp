// What the player can tell the valley's people: walk to a point of the ground, and harvest at a
// farmhouse. A right click with people selected gives the command whose cursor shows: the sickle
// over a farmhouse, the green arrow anywhere else. In the in-game interface (Enter) the selected
// people's commands are buttons at the bottom left.

CONDITION "Over A Farmhouse"
	TEST OBJECT_TYPE BUILDING "Farmhouse" FINDER_TARGET
	HINT "Hint Harvest"
END_CONDITION

COMMAND "Harvest"
	BUTTON_ENABLED "Interface\Buttons\Harvest.tga"
	BUTTON_DEPRESSED "Interface\Buttons\Harvest Down.tga"
	BUTTON_HIGHLIGHTED "Interface\Buttons\Harvest Lit.tga"
	CURSOR_AVAILABLE "Over A Farmhouse" "Interface\C_Harvest.tga"
	USE_ORDER "Harvest"
	START_SEQUENCE
		ACTION TRACE "Off to the fields"
	END_START_SEQUENCE
END_COMMAND

COMMAND "Walk Here"
	BUTTON_ENABLED "Interface\Buttons\Walk.tga"
	BUTTON_DEPRESSED "Interface\Buttons\Walk Down.tga"
	BUTTON_HIGHLIGHTED "Interface\Buttons\Walk Lit.tga"
	CURSOR "Interface\C_Walk.tga"
	USE_ORDER "Go There"
	START_SEQUENCE
		ACTION TRACE_FINDER_RESULTS "Walking" FINDER_SELF
	END_START_SEQUENCE
END_COMMAND

// A walk the player ordered; with game set tracing on, the walker says when it sets off and when
// it has arrived.
ORDER "Go There"
	USE_TASK "Go There"
END_ORDER

// A walk ends when its last destination is reached; the order ends with its only task.
TASK "Go There"
	CLASS_TYPE MOVE
	TERMINATION_SEQUENCE
		ACTION TRACE_FINDER_RESULTS "Arrived" FINDER_SELF
	END_TERMINATION_SEQUENCE
END_TASK

// The soldier and the ferryman took their blueprint from the peasant before these lines.
CHARACTER_EXTENSION "Peasant"
	OFFERS_COMMAND "Harvest"
	OFFERS_COMMAND "Walk Here"
END_CHARACTER_EXTENSION
CHARACTER_EXTENSION "Soldier"
	OFFERS_COMMAND "Walk Here"
END_CHARACTER_EXTENSION
CHARACTER_EXTENSION "Ferryman"
	OFFERS_COMMAND "Walk Here"
END_CHARACTER_EXTENSION
