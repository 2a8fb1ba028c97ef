#pragma once
// The "Level tree" and "Level information" windows, and the level-wide edits behind them: the
// level header's values, the lock count, alias members, diplomatic statuses and the human players
// list. Each change is one step of the action manager; the console's level step runs them too.

#include <string>

#include "editor/actions.h"

struct GameObject;

constexpr size_t kMaxGameSetPath = 383;
constexpr size_t kMaxMapPath = 255;

// "Properties": the values the level file's header is written with (cut to their longest).
void setLevelGameSet(const std::string& path, EditMerge merge = EditMerge::Never);
void setLevelMap(const std::string& path, EditMerge merge = EditMerge::Never);
// A negative game type is taken as 0.
void setLevelGameType(int gameType, EditMerge merge = EditMerge::Never);
// Campaign and server name as UTF-8; an empty text removes the name.
void setCampaignName(const std::string& utf8, EditMerge merge = EditMerge::Never);
void setServerName(const std::string& utf8, EditMerge merge = EditMerge::Never);
// "Time": "Lock count:", a negative count taken as 0.
void setLockCount(int count, EditMerge merge = EditMerge::Never);

// "Alias": the selected objects joined to the alias (members skipped) or taken from it, the alias
// emptied; selecting its members is no edit (without Shift the selection is cleared first).
void addSelectionToAlias(int alias);
void removeSelectionFromAlias(int alias);
void clearAliasMembers(int alias);
void selectAliasMembers(int alias, bool shift);

// "Diplomatic relationships": the status of the pair of players.
void setDiplomaticRelation(GameObject* a, GameObject* b, int status);

// "Human players list": the players of the list that are selected move one place up or down past
// unselected ones; Remove takes the selected players out; Add appends a player.
void moveSelectedHumanPlayers(bool up);
void removeSelectedHumanPlayers();
void addHumanPlayer(GameObject* player);

// Draw the windows while their flags are set; the close box clears the flag.
void drawLevelTreeWindow();
void drawLevelInformationWindow();
