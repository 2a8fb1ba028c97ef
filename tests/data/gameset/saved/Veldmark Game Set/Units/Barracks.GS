LINK_GAME_SET "Declarations.gs"  // visited already: dropped
LINK_GAME_SET "Units\Extra.txt"

BUILDING "Barracks"
    OFFERS_COMMAND "Spawn Peasant"
    BLUEPRINT_TOOLTIP "Tip Soldier"
END_BUILDING
