/*
 * Finds game files by their game path and loads each whole into memory. searchFile looks first in
 * the mounted QXP archives, then in the data folder when enabled, then saved, then the files built
 * into the program, then redata. loadFile retries once with the shortened name when the Mac
 * fallback is on, and otherwise stops with a fatal error. searchSettings holds the active
 * settings, and mounting reads gameDir and multiQxp from them. Settings must therefore be chosen
 * with useFileSearchSettings before archives are mounted. Mounted archives stay in a module-level
 * list until unmountArchives.
 */
#include "files/filesystem.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/files.h"
#include "platform/system.h"
#include "text/fatal.h"

namespace {

// Mount order matters: on equal time stamps, an archive mounted later wins in findInArchives.
std::vector<std::unique_ptr<QxpArchive>> archives;

const FileSearchSettings defaultSearchSettings;
// Points to the defaults until useFileSearchSettings gives another set; passing null restores the
// defaults.
const FileSearchSettings* searchSettings = &defaultSearchSettings;

// Returns an empty string when the folder's root or the file below it is not found.
std::string looseFile(LooseFolder folder, std::string_view path) {
    std::string root = looseFolderRoot(folder);
    if (root.empty()) return {};
    return platform::findBelow(root, path, platform::EntryKind::File);
}

// A failure to open, a size that with extra would exceed 32 bits, and an allocation failure all
// end in the same fatal message. The buffer holds length + extra + 1 bytes. The FileData size is
// the count fread actually returned, which can be below length.
FileData readLooseFile(const std::string& hostPath, uint32_t extra) {
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file) FatalError("No mem. left for reading a file from saved dir.");
    fseeko(file, 0, SEEK_END);
    off_t length = ftello(file);
    fseeko(file, 0, SEEK_SET);
    if (length < 0 || uint64_t(length) + extra > UINT32_MAX) {
        std::fclose(file);
        FatalError("No mem. left for reading a file from saved dir.");
    }
    auto* data = static_cast<uint8_t*>(std::malloc(size_t(length) + extra + 1));
    if (!data) FatalError("No mem. left for reading a file from saved dir.");
    size_t got = std::fread(data, 1, size_t(length), file);
    std::fclose(file);
    return FileData(data, uint32_t(got));
}

// Copies the built-in bytes into a buffer of its own, with extra + 1 bytes after them, so the
// caller frees it like any other FileData.
FileData copyBuiltinFile(const platform::BuiltinFile& builtin, uint32_t extra) {
    auto* data = static_cast<uint8_t*>(std::malloc(builtin.size + extra + 1));
    if (!data) FatalError("Cannot alloc mem for loading a file.");
    std::memcpy(data, builtin.data, builtin.size);
    return FileData(data, uint32_t(builtin.size));
}

// One pass of the load search, without the short-name retry.
std::optional<FileData> searchFile(std::string_view path, uint32_t extra) {
    const QxpFileRecord* record = nullptr;
    if (const QxpArchive* archive = findInArchives(path, &record)) return loadQxpEntry(*archive, *record, extra);
    if (searchSettings->dataDirectory) {
        std::string host = looseFile(LooseFolder::Data, path);
        if (!host.empty()) return readLooseFile(host, extra);
    }
    std::string saved = looseFile(LooseFolder::Saved, path);
    if (!saved.empty()) return readLooseFile(saved, extra);
    if (const platform::BuiltinFile* builtin = platform::findBuiltinFile(path)) return copyBuiltinFile(*builtin, extra);
    std::string redata = looseFile(LooseFolder::Redata, path);
    if (!redata.empty()) return readLooseFile(redata, extra);
    return std::nullopt;
}

// Checks the same sources as searchFile without loading anything; the order differs, but any match
// gives true.
bool existsWithoutShortName(std::string_view path) {
    const QxpFileRecord* record = nullptr;
    return findInArchives(path, &record) || !looseFile(LooseFolder::Saved, path).empty() ||
           platform::findBuiltinFile(path) || !looseFile(LooseFolder::Redata, path).empty() ||
           (searchSettings->dataDirectory && !looseFile(LooseFolder::Data, path).empty());
}

// addUnique keeps a name found in several sources to a single entry in the list.
void listLooseFolder(LooseFolder which, std::string_view folder, GrowStringList& list) {
    std::string root = looseFolderRoot(which);
    if (root.empty()) return;
    std::string host = platform::findBelow(root, folder, platform::EntryKind::Folder);
    if (host.empty()) return;
    for (const std::string& name : platform::listFolderFiles(host, "*.*")) list.addUnique(name);
}

}  // namespace

void useFileSearchSettings(const FileSearchSettings* values) {
    searchSettings = values ? values : &defaultSearchSettings;
}

// Looks for the archive under gameDir and appends it; an archive that is not found is fatal.
void mountArchive(std::string_view name) {
    std::string host = platform::findBelow(searchSettings->gameDir, name, platform::EntryKind::File);
    if (host.empty()) FatalError("Cannot load QXP file.");
    archives.push_back(openQxpArchive(host, std::string(name)));
}

void mountArchives(const char* baseName) {
    // With multiQxp, every .qxp file in the game directory is mounted and baseName is ignored.
    if (!searchSettings->multiQxp) {
        mountArchive(baseName);
        return;
    }
    for (const std::string& name : platform::listFolderFiles(searchSettings->gameDir, "*.qxp")) mountArchive(name);
}

void unmountArchives() {
    archives.clear();
}

const std::vector<std::unique_ptr<QxpArchive>>& mountedArchives() {
    return archives;
}

// Example: A is mounted before B and both hold the path with time stamp 5; >= lets B win. With a
// stamp of 6 in A, A wins. record may be null when only the archive is wanted.
const QxpArchive* findInArchives(std::string_view path, const QxpFileRecord** record) {
    const QxpArchive* best = nullptr;
    const QxpFileRecord* bestRecord = nullptr;
    for (const auto& archive : archives) {
        const QxpFileRecord* candidate = findQxpEntry(*archive, path);
        // Newer time stamps win; on a tie the archive mounted later does.
        if (candidate && (!bestRecord || candidate->timeStamp >= bestRecord->timeStamp)) {
            best = archive.get();
            bestRecord = candidate;
        }
    }
    if (record) *record = bestRecord;
    return best;
}

FileData loadFile(std::string_view path, uint32_t extra) {
    if (auto found = searchFile(path, extra)) return std::move(*found);
    if (searchSettings->macFilenameFallback) {
        std::string shortName = shortFileName(path);
        if (!shortName.empty())
            if (auto found = searchFile(shortName, extra)) return std::move(*found);
    }
    std::string shown(path);
    FatalError(
        "The file \"%s\" could not be found in the game directories/archives (data.qxp, saved, redata, data, ...).\n\n"
        "If it is the first time you use this program, be sure that you have configured the GAME_DIR parameter in "
        "settings.txt . See help.htm for more details.",
        shown.c_str());
}

FileData loadTextFile(std::string_view path) {
    // One extra byte holds the terminating zero, so text() is a C string.
    FileData file = loadFile(path, 1);
    file.data[file.size] = 0;
    return file;
}

bool fileExists(std::string_view path) {
    if (existsWithoutShortName(path)) return true;
    if (!searchSettings->macFilenameFallback) return false;
    std::string shortName = shortFileName(path);
    return !shortName.empty() && existsWithoutShortName(shortName);
}

// Lists names from the archives, the data folder when enabled, and saved. The built-in files and
// redata are not listed.
void listFiles(std::string_view folder, GrowStringList& list) {
    for (const auto& archive : archives)
        if (const QxpFolder* node = findQxpFolder(*archive, folder))
            for (const QxpFileRecord& record : node->files) list.addUnique(record.name);
    if (searchSettings->dataDirectory) listLooseFolder(LooseFolder::Data, folder, list);
    listLooseFolder(LooseFolder::Saved, folder, list);
}

// Only the last component is shortened, and only when it is longer than 31 characters and has an
// extension. Without a folder separator the result is empty. Example: a 40-character name ending
// ".snr" keeps 30 − 4 = 26 characters, then "_" and ".snr": 31 characters in all.
std::string shortFileName(std::string_view path) {
    std::string normal(path);
    for (char& c : normal)
        if (c == '/') c = '\\';
    size_t slash = normal.rfind('\\');
    if (slash == std::string::npos) return {};
    std::string_view component = std::string_view(normal).substr(slash + 1);
    if (component.size() <= 31) return {};
    size_t dot = component.rfind('.');
    if (dot == std::string_view::npos) return {};  // without an extension there is no short name
    std::string_view extension = component.substr(dot);
    size_t keep = extension.size() < 30 ? 30 - extension.size() : 0;
    std::string shortened = std::string(component.substr(0, keep)) + "_" + std::string(extension);
    // An extension of 30 characters or more leaves only "_" plus the extension, cut to 31
    // characters.
    if (shortened.size() > 31) shortened.resize(31);
    return normal.substr(0, slash + 1) + shortened;
}

// data and saved are looked for under gameDir, redata under the current directory. An empty string
// means the folder was not found.
std::string looseFolderRoot(LooseFolder folder) {
    switch (folder) {
        case LooseFolder::Data: return platform::findBelow(searchSettings->gameDir, "data", platform::EntryKind::Folder);
        case LooseFolder::Saved: return platform::findBelow(searchSettings->gameDir, "saved", platform::EntryKind::Folder);
        case LooseFolder::Redata: return platform::findBelow(".", "redata", platform::EntryKind::Folder);
    }
    return {};
}
