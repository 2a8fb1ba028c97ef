// Names every other file of the demo may use.

DECLARE_ITEM "Iron"
DECLARE_ITEM "Morale"
DECLARE_ITEM "Food"            // predeclared: adds nothing
INDIVIDUAL_ITEM "Experience"

DEFINE_VALUE "Farm Yield" 3.5
DEFINE_VALUE "Tower Range" 40

APPEARANCE_TAG "Winter"
APPEARANCE_TAG "Ruined"
ANIMATION_TAG "Walk"
ANIMATION_TAG "Work"
ANIMATION_TAG "Die"

DECLARE_ALIAS "Heroes"
DECLARE_ALIAS "Town Guard"
ASSOCIATE_CATEGORY "Workplace"
DECLARE_ASSOCIATE_CATEGORY "Home"
TYPE_TAG "Dwelling"
VALUE_TAG "Strength"
ORDER_CATEGORY "Civil"
TASK_CATEGORY "Labour"
GAME_EVENT "On Harvest"

/* The ladder runs from the closest relation to the most hostile one;
   the new-level file uses "Neutral" and "Enemy". */
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "Friendly"
	STATUS "Neutral"
	STATUS "Enemy"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "Enemy"
