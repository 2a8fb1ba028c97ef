#pragma once
// Host file system access: the only place that knows how folders are read on this system.
// Host paths use '/' and are passed to the system as given.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Joins a host folder and a name with '/'.
std::string joinPath(std::string_view folder, std::string_view name);

// Finds the game path `relative` ('\\' or '/' separated) below the host folder root, matching every
// component without letter case, as the game's home system does. "." stays, ".." goes up but never
// above root, empty components are skipped. Returns the host path, or "" when nothing of the
// wanted kind is there.
enum class EntryKind { File, Folder };
std::string findBelow(std::string_view root, std::string_view relative, EntryKind kind);

// Names of the regular files (not folders) directly inside a host folder whose names match
// pattern ("*.*" matches every name, "*.ext" names ending in .ext, letter case ignored), sorted
// without letter case, as the game's home system lists them. A missing folder gives none.
std::vector<std::string> listFolderFiles(std::string_view folder, std::string_view pattern = "*.*");

bool isFile(const std::string& hostPath);
bool isFolder(const std::string& hostPath);
// Size of a regular file in bytes, or -1.
int64_t fileSize(const std::string& hostPath);
// Creates a folder and the folders above it that are missing. False on failure.
bool makeFolders(const std::string& hostPath);

}  // namespace platform
