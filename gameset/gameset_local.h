#pragma once
// What the game set's readers share and the rest of the program does not see.

#include <string>
#include <string_view>

#include "gameset/gameset.h"
#include "text/keyword_table.h"
#include "text/tokenizer.h"

// The folder below which LINK_GAME_SET and REPRESENT_AS name their files.
constexpr const char* kGameSetFolder = "Veldmark Game Set\\";

// The header line of a block as the loader met it.
struct BlockHeader {
    int keyword;         // BlockKeyword
    char* const* words;  // the header's words; words[0] is the keyword
    int count;
    const std::string& path;    // the game set file being read
    const std::string& folder;  // its folder, with the trailing backslash

    // The declared name (the second word), or null when the header has none.
    const char* name() const { return count > 1 ? words[1] : nullptr; }
};

// A reader of a block's body in pass 1: gets the text after the header line and returns the text
// after the block's closing line.
using BlockReader = const char* (*)(const char* text, const BlockHeader& header);

// Reads lines until one has words and returns the position after it; reaching the end of the text
// first is the fatal error with the given message.
const char* readBodyLine(const char* text, TextLine& line, const char* endOfTextMessage);
// Whether the line's first word begins with "END_", which closes class blocks and many others.
bool beginsWithEnd(const TextLine& line);
// The folder part of a game path, up to and including its last backslash ("" without one).
std::string folderOfPath(std::string_view path);
// A file inside a folder: the folder, a backslash unless it already ends with one, the name.
std::string joinGamePath(std::string_view folder, std::string_view name);

// Object definitions.
// Pass 0 of a class block: declares (class, name) and collects its physical subtype names.
const char* declareClassBlock(const char* text, const BlockHeader& header);
// Pass 1 of a class block, and of an extension block of an existing definition.
const char* readClassBlock(const char* text, const BlockHeader& header);
const char* readExtensionBlock(const char* text, const BlockHeader& header);
// After pass 0: a "Standard" definition for every class that has none.
void declareStandardDefinitions();
// After pass 0: every definition gets its starting item values (all 0).
void allocateDefinitionSlots();
// Reads a PLAY_ANIMATION line (words, count) and, unless it is the one-line TAG form, the lines
// after it up to the next line that begins with "END_". Unknown names drop their entry.
const char* readAnimationChoice(const char* text, char* const* words, int count, CAnimationChoice& choice);

// Orders, tasks and order assignments (order_definitions.cpp).
const char* readOrder(const char* text, const BlockHeader& header);
const char* readTask(const char* text, const BlockHeader& header);
const char* readOrderAssignment(const char* text, const BlockHeader& header);

// Camera paths, 3D clips, game text windows and footprints (presentation.cpp).
const char* readCameraPath(const char* text, const BlockHeader& header);
const char* read3DClip(const char* text, const BlockHeader& header);
const char* readGameTextWindow(const char* text, const BlockHeader& header);
const char* readFootprint(const char* text, const BlockHeader& header);

// A value determiner read from the words of a line from word `first` on, with those words.
ScriptValue readScriptValue(char* const* words, int count, int first);

// Model folders are listed and searched again and again while a game set loads; the answers are
// kept for one load, during which the files do not change.
void clearModelFolderCache();
