// Players, the level and the people who live in the valley.

PLAYER "Human Player"
	ITEM "Food" 200
	ITEM "Wood" 150
	ITEM "Gold" 50
	ITEM "Stone" 25
END_PLAYER

LEVEL "Valley"
END_LEVEL

CHARACTER "Peasant" "..\Models\Peasant\"
	ITEM "Hit Points" 40
	ITEM "Hit Point Capacity" 40
	BLUEPRINT_TOOLTIP "Tooltip Peasant"
	HAS_DYNAMIC_SHADOW
	DISPLAYS_ITEM "Hit Points"
	PHYSICAL_SUBTYPE "Man"
		APPEARANCE "Default"
			LOAD_ANIMATIONS_FROM "Man\"
		END_APPEARANCE
		APPEARANCE "Winter"
			LOAD_ANIMATIONS_FROM "Man\Winter\"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Woman"
		APPEARANCE "Default"
			LOAD_ANIMATIONS_FROM "Woman\"
		END_APPEARANCE
		APPEARANCE "Winter"
			LOAD_ANIMATIONS_FROM "Woman\Winter\"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
	MAP_TYPE_TAG "Dwelling" BUILDING "Farmhouse"
END_CHARACTER

CHARACTER "Soldier" "..\Models\Soldier\"
	INHERITS_FROM "Peasant"
	ITEM "Hit Points" 80
	ITEM "Hit Point Capacity" 80
	ITEM "Iron" 2
	BLUEPRINT_TOOLTIP "Tooltip Soldier"
	HAS_DYNAMIC_SHADOW
	SCALE_APPEARANCE 1.1 1.1 1.1
	PHYSICAL_SUBTYPE "Man" "Man\"
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Woman" "Woman\"
	END_PHYSICAL_SUBTYPE
END_CHARACTER

// Carries travellers across the mill pond; stays on the water's surface.
CHARACTER "Ferryman" "..\Models\Peasant\"
	INHERITS_FROM "Peasant"
	BLUEPRINT_TOOLTIP "Tooltip Ferryman"
	FLOATS_ON_WATER
	INTRINSIC_REACTION "Greet Neighbour"
END_CHARACTER

// Every peasant starts a little cheerful.
CHARACTER_EXTENSION "Peasant"
	STARTS_WITH_ITEM "Morale" 5
END_CHARACTER_EXTENSION
