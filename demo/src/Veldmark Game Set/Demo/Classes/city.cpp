// The walled city that the editor's city creator lays out round a manor: a new city object, a
// stockade of pieces 5 m long with corner pieces and a gatehouse, banners before the gate and the
// peasants who live there ("Manor" and "Peasant" come from the other class files).

CITY "New City"
END_CITY

// The gatehouse's middle lies beside the tile it is placed on; the building grid takes the
// origin's whole metres (-2, 1).
FOOTPRINT "Gatehouse"
	ORIGIN -2.5 1.5
END_FOOTPRINT

BUILDING "Stockade" "..\Models\Stockade\"
	ITEM "Hit Points" 150
	ITEM "Hit Point Capacity" 150
END_BUILDING

BUILDING "Stockade Corner Out" "..\Models\Stockade Corner Out\"
	ITEM "Hit Points" 200
	ITEM "Hit Point Capacity" 200
END_BUILDING

BUILDING "Stockade Gatehouse" "..\Models\Stockade Gatehouse\"
	ITEM "Hit Points" 500
	ITEM "Hit Point Capacity" 500
	USE_FOOTPRINT "Gatehouse"
END_BUILDING

// A banner stamped down by hand lifts its people's spirits.
REACTION "Banner Raised"
	TRIGGERED_BY "On Stampdown"
	ACTION INCREASE_ITEM "Morale" FINDER_PLAYER CONSTANT 1
END_REACTION

BUILDING "Banner1" "..\Models\Banner1\"
	INTRINSIC_REACTION "Banner Raised"
END_BUILDING
