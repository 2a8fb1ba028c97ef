// The start file of the test game set. Its own blocks come first, then the linked files in order.
LINK_GAME_SET "Declarations.gs"
LINK_GAME_SET "Units\*.gs"
LINK_GAME_SET "Main.gs"          // itself: every file is read once per pass
LINK_GAME_SET "Missing.gs"       // a warning, and loading goes on
LINK_GAME_SET "Units\*"          // a star without an extension links nothing
LINK_GAME_SET                    // no argument: an ordinary unknown line

CHARACTER "Peasant" "Models\Peasant\"
    ITEM "Hit Points" 40
    STARTS_WITH_ITEM "food" 5
    ITEM "Lumber Carried" 2      // declared in a file linked later
    ITEM "No Such Item" 3
    ITEM "Gold"
    BLUEPRINT_TOOLTIP "Tip_Peasant"
    HAS_DYNAMIC_SHADOW
    MAP_SOUND_TAG "Peasant Sounds"
    OFFERS_COMMAND "Chop"
    OFFERS_COMMAND "Chop"
    OFFERS_COMMAND "Dance"
    CAN_SPAWN "Peasant"
    CAN_SPAWN "Dragon"
    INTRINSIC_REACTION "Flee"
    INTRINSIC_REACTION "flee"
    INTRINSIC_REACTION "Sing"
    DISPLAYS_ITEM "Food"
    DISPLAYS_ITEM "FOOD"
    SCALE_APPEARANCE 1.5 1.5 2
    MOVEMENT_SPEED_EQUATION "Walking Speed"
    SIGHT_RANGE_EQUATION "No Such Equation"
    MAP_TYPE_TAG "Upgrade" CHARACTER "Soldier"
    MAP_TYPE_TAG "Upgrade" CHARACTER "Nobody"
    INTERPRET_VALUE_TAG_AS "Worth" ITEM_VALUE "Gold" SELF
    MISSILE_SPEED EQUATION_RESULT "Walking Speed" FINDER_SELF
    USE_FOOTPRINT "Small"
    USE_FOOTPRINT "Huge"
    FLOATS_ON_WATER
    REPRESENT_AS "Models\Peasant\Icon.MESH3"
    MOVEMENT_BAND
        NATURAL_MOVEMENT_SPEED 2.5
        PLAY_ANIMATION TAG "Walk"
    END_MOVEMENT_BAND
    MOVEMENT_BAND
        natural_movement_speed 6
        play_animation
            ON_EQUATION_SUCCESS "Is Hurried" "Run"
            ON_EQUATION_SUCCESS "No Such Equation" "Run"
            DEFAULT_ANIMATION "Walk"
        END_PLAY_ANIMATION
    END_MOVEMENT_BAND
END_CHARACTER

CHARACTER "Soldier" "Models\Soldier\"
    INHERITS_FROM "Peasant"
    INHERITS_FROM "Knight"       // read later: nothing to inherit yet
    ITEM "Hit Points" 80
    PHYSICAL_SUBTYPE "Default"
    END_PHYSICAL_SUBTYPE
    PHYSICAL_SUBTYPE "Red" "Red\"
        APPEARANCE "Default"
            LOAD_ANIMATIONS_FROM "Base\"
            LOAD_ANIMATIONS_FROM "Override\"
        END_APPEARANCE
        APPEARANCE "Winter"
            LOAD_ANIMATIONS_FROM "Snow\"
        END_APPEARANCE
    END_PHYSICAL_SUBTYPE
    PHYSICAL_SUBTYPE "Blue"
    END_PHYSICAL_SUBTYPE
    BUILDING_TYPE WALL
END_CHARACTER

CHARACTER "Knight"
    ITEM "Hit Points" 120
    BUILDING_TYPE CASTLE
END_CHARACTER

PROP "Standard"
    ITEM "Hit Points" 1
END_PROP
