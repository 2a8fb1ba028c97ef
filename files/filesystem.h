#pragma once
// The game's file system: game paths (backslash-separated, letter case ignored) resolved against
// the mounted QXP archives, the loose folders "data" and "saved" under GAME_DIR, the built-in
// files and "redata" in the working directory.

#include <cstdint>
#include <string>
#include <string_view>

#include "files/filedata.h"
#include "files/qxp.h"
#include "text/growbuffer.h"

// What the file search reads from the settings file: GAME_DIR, MULTI_QXP, DATA_DIRECTORY and
// MAC_FILENAME_FALLBACK. The program's settings record extends this one and hands itself over when
// the process starts, so the search always reads the current settings; until then the defaults
// below apply.
struct FileSearchSettings {
    std::string gameDir = ".";  // GAME_DIR
    bool multiQxp = true;       // MULTI_QXP
    bool dataDirectory = false;  // DATA_DIRECTORY
    bool macFilenameFallback = true;  // MAC_FILENAME_FALLBACK
};
// The values the file search reads from now on; they must outlive every file access.
void useFileSearchSettings(const FileSearchSettings* values);

// Mounts the archives of the game folder: with MULTI_QXP every "*.qxp" in the order of their names
// compared without letter case, otherwise only baseName. Fatal when an archive cannot be read.
void mountArchives(const char* baseName);
// Mounts GAME_DIR\name; fatal "Cannot load QXP file." when it cannot be opened.
void mountArchive(std::string_view name);
// Forgets every mounted archive (the program never does; tests start afresh).
void unmountArchives();
// The mounted archives in mounting order.
const std::vector<std::unique_ptr<QxpArchive>>& mountedArchives();

// The whole file in a new buffer with `extra` uninitialised bytes after it. A file found nowhere
// is the fatal error that tells the user to check GAME_DIR.
FileData loadFile(std::string_view path, uint32_t extra = 0);
// The whole file followed by a zero byte, ready for the tokenizer.
FileData loadTextFile(std::string_view path);
// Whether the file exists in the archives, the loose folders, the built-in files or "redata".
bool fileExists(std::string_view path);
// Appends the names of the files directly inside a folder: archives first, then "data" (when
// DATA_DIRECTORY is set), then "saved"; names already in the list are not added again.
void listFiles(std::string_view folder, GrowStringList& list);

// The archive that supplies a path (newest time stamp, the later-mounted on a tie) with its file
// record, or null.
const QxpArchive* findInArchives(std::string_view path, const QxpFileRecord** record);

// The name to try for data copied from systems that kept only 31 characters of a file name, or ""
// when the path has none.
std::string shortFileName(std::string_view path);

// Host folder of a loose game folder: "data" and "saved" under GAME_DIR, "redata" in the working
// directory; "" when it does not exist.
enum class LooseFolder { Data, Saved, Redata };
std::string looseFolderRoot(LooseFolder folder);
