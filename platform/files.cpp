/*
 * Finds game paths on the host file system without regard to letter case, and lists, tests, sizes
 * and creates host files and folders. findBelow first reduces the game path to plain names, then
 * walks down from the root: for each name, matchInFolder gives the spelling on disk and joinPath
 * appends it. The walk stops at the first name that is not found. Every host check goes through
 * stat, which follows symbolic links.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "text/growbuffer.h"

namespace platform {

namespace {

// Name of the entry in folder equal to name without letter case, preferring an exact match.
std::string matchInFolder(const std::string& folder, std::string_view name) {
    // The exact spelling is tried with one stat first, so the folder is read only when the case
    // differs.
    std::string exact = joinPath(folder, name);
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return std::string(name);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    // best keeps the byte-wise smallest of the matches, so with "Data" and "data" both present the
    // result is "Data" whatever order readdir gives; it stays empty, meaning not found, when
    // nothing matches.
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        // Several names may differ only in case on this system; take the first in listing order.
        if (equalsIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    ::closedir(dir);
    return best;
}

// Empty parts are kept and the views point into path: "a\b/" gives "a", "b" and "", and "" gives
// one empty part.
std::vector<std::string_view> splitGamePath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    // For "*.txt" the extension is ".txt", so "Readme.TXT" and ".txt" match but "txt" does not;
    // any other pattern is compared as a whole name.
    if (pattern.size() >= 2 && pattern[0] == '*' && pattern[1] == '.') {
        std::string_view extension = pattern.substr(1);
        return name.size() >= extension.size() &&
               equalsIgnoringCase(name.substr(name.size() - extension.size()), extension);
    }
    return equalsIgnoringCase(name, pattern);
}

}  // namespace

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string joined(folder);
    // No second '/' is added, so "/" and "x" give "/x".
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string findBelow(std::string_view root, std::string_view relative, EntryKind kind) {
    // "." and ".." are settled on the names alone, as the game's home system does, so "a\..\x"
    // finds x whether or not a exists; ".." at the root stays there.
    std::vector<std::string_view> wanted;
    for (std::string_view part : splitGamePath(relative)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!wanted.empty()) wanted.pop_back();
            continue;
        }
        wanted.push_back(part);
    }
    // The result starts with root as given, or "./" for an empty root; a path that reduces to
    // nothing leaves wanted empty, so root itself is tested against kind.
    std::string path(root.empty() ? std::string_view(".") : root);
    for (std::string_view part : wanted) {
        std::string onDisk = matchInFolder(path, part);
        if (onDisk.empty()) return {};
        path = joinPath(path, onDisk);
    }
    // Only the last name is checked for kind; an earlier name that is a file makes the next
    // matchInFolder fail.
    bool found = kind == EntryKind::File ? isFile(path) : isFolder(path);
    return found ? path : std::string();
}

std::vector<std::string> listFolderFiles(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::string dirPath = folder.empty() ? std::string(".") : std::string(folder);
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!matchesPattern(name, pattern)) continue;
        if (!isFile(joinPath(dirPath, name))) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    // Ties in letter case are broken byte-wise, so "a" and "A" always come out "A", "a".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int order = compareIgnoringCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

bool isFile(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t fileSize(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

bool makeFolders(const std::string& hostPath) {
    if (hostPath.empty() || isFolder(hostPath)) return true;
    size_t slash = hostPath.find_last_of('/');
    // Parents are made first: "a/b/c" makes "a", "a/b", then "a/b/c"; slash > 0 keeps "/x" from
    // recursing on "".
    if (slash != std::string::npos && slash > 0 && !makeFolders(hostPath.substr(0, slash))) return false;
    return ::mkdir(hostPath.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace platform
