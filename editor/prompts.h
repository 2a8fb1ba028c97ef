#pragma once
// How editor commands ask: the modal list chooser (the platform's question interface; the command
// gets the answer at once) and the prompt window, a tool window that does not block: the command
// hands it a completion action, which runs on the frame the user confirms. While the questions are
// answered from a queue (tests, the console) the prompt window completes at once as well.

#include <functional>
#include <string>
#include <vector>

#include "world/object_handle.h"

struct CObjectDefinition;
struct GameObject;

// ---- The list chooser and the choosers built on it ----

constexpr const char* kDefaultListMessage = "Select something from this list.";
constexpr const char* kDefaultTextMessage = "Type a string.";

// The index chosen, -1 when cancelled. Without a message: "Select something from this list.".
int chooseFromList(const std::vector<std::string>& entries, const char* message, int preselected);
// The level's children from the first while they are players.
std::vector<GameObject*> levelPlayers();
// "0: Player 1 (obj. id 1002)" for each player.
std::vector<std::string> playerEntries(const std::vector<GameObject*>& players);
// The player chosen, null when cancelled or there is none.
GameObject* choosePlayer(const char* message);
// The class chosen (USER 4 … TERRAIN_ZONE 17), -1 when cancelled.
int chooseClass(const char* message);
// The command chosen among those the definitions of the objects that resolve offer, each once in
// the order first met; -1 when cancelled or there is none.
int chooseCommand(const char* message, const std::vector<ObjectHandle>& objects);
// Appends one entry per client state: its player's name, or "<PLAYER object removed>".
void listClients(std::vector<std::string>& entries);

// A yes/no box with the caption "orvale": whether Yes was answered.
bool askYesNo(const char* text);
// A warning box with the caption "orvale" and OK.
void warn(const char* text);

// ---- The prompt window ----

// Opening replaces a prompt still open; its action never runs.
void openListPrompt(std::vector<std::string> entries, const char* message, int preselected,
                    std::function<void(int index)> action);
// The text is edited in place (at most 79 characters) and read by the action.
void openTextPrompt(std::string* text, const char* message, std::function<void()> action);
// One entry per object definition: "BUILDING Manor", "?" without class or name.
void promptDefinition(const char* message, std::function<void(CObjectDefinition& definition)> action);
void promptPlayer(const char* message, std::function<void(GameObject* player)> action);
// Once a frame among the tool windows: the window titled "Prompt" while a prompt is open.
void drawPromptWindow();
bool promptOpen();
// Closes the prompt without running its action.
void closePrompt();

constexpr size_t kMaxPromptText = 79;
