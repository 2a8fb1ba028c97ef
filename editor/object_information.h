#pragma once
// The "Object information" window: the first selected object's fields, each change one step of
// the action manager. The functions below are the window's edits; the console's set step runs
// them too. A drag in the window hands its changes with EditMerge::WithTheSameStep, frame after
// frame, and ends the step on release (editorActions.endJoining()).

#include <string>

#include "editor/actions.h"

struct CObjectDefinition;
struct GameObject;

// How the Transform section edits: Basic moves on the ground, turns about the vertical and scales
// evenly; Advanced edits every coordinate.
enum class TransformMode { Basic, Advanced };

// Whether the window offers the Player combo for the object: not the level, not a child of the
// level, and it has a player.
bool offersPlayerChoice(const GameObject& object);
// Whether the object has a name field (LEVEL, PLAYER and TERRAIN_ZONE).
bool hasNameField(const GameObject& object);
// "Change type": converts the object (subtype and appearance are chosen again).
void changeObjectType(GameObject* object, CObjectDefinition& definition);
// The Player combo: the object moves under the player and its subtree takes the player's colour.
void giveObjectToPlayer(GameObject* object, GameObject* player);
// "Name:" (at most 511 bytes of UTF-8).
void setObjectName(GameObject* object, const std::string& utf8, EditMerge merge = EditMerge::Never);
// "Color:": the player's colour index, passed down its subtree.
void setPlayerColour(GameObject* player, int colourIndex);
// "Start camera": position and (pitch, yaw).
void setStartCamera(GameObject* player, const float position[3], const float angles[2],
                    EditMerge merge = EditMerge::Never);

// Position: Basic takes x and z and puts the object on the ground; Advanced takes x, y and z and
// keeps the height. Neither sends tile events.
void setObjectPosition(GameObject* object, TransformMode mode, const float position[3],
                       EditMerge merge = EditMerge::Never);
// Orientation: Basic takes the yaw (angles[1]) alone; Advanced all three angles, in radians.
void setObjectOrientation(GameObject* object, TransformMode mode, const float angles[3],
                          EditMerge merge = EditMerge::Never);
// Scale: Basic copies scale[0] into all three; Advanced takes all three.
void setObjectScale(GameObject* object, TransformMode mode, const float scale[3], EditMerge merge = EditMerge::Never);
// "Copy to all sel. objects:": the object's orientation or scale to every other selected object.
void copyOrientationToSelection(GameObject* object);
void copyScaleToSelection(GameObject* object);

// "Appearance": the subtype (an index among the definition's subtypes) or the appearance tag.
void setObjectSubtype(GameObject* object, int subtype);
void setObjectAppearance(GameObject* object, int appearance);
// Whether the subtype has the appearance tag: a model or an animation slot for it.
bool subtypeHasAppearance(const CObjectDefinition& definition, int subtype, int appearance);

// "Items": the object's own value of the item.
void setObjectItem(GameObject* object, int item, float value, EditMerge merge = EditMerge::Never);
// "Flags": one flag bit on or off; "Disable count:", a negative count taken as 0.
void setObjectFlag(GameObject* object, uint32_t flag, bool on);
void setDisableCount(GameObject* object, int count, EditMerge merge = EditMerge::Never);

// "Individual reactions": Add (unless there already) and Remove.
void addObjectReaction(GameObject* object, int reaction);
void removeObjectReaction(GameObject* object, int reaction);

// Draws the window while its flag is set; the close box clears the flag.
void drawObjectInformationWindow();
