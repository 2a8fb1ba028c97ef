#pragma once
// QXP archives as the reader sees them: the entry table and the folder tree of one archive file.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/filedata.h"

enum QxpMethod : uint32_t { kQxpStored = 1, kQxpEmpty = 2, kQxpBzip2 = 3, kQxpLzrw3 = 4 };

constexpr uint32_t kQxpHeaderSize = 56;  // entry data starts here
constexpr uint32_t kQxpEntryRecordSize = 20;
constexpr int kQxpMaxFolderDepth = 256;      // deeper trees are refused as damaged
constexpr uint32_t kQxpMaxNameLength = 255;  // a name's length is one byte

struct QxpEntry {
    uint32_t start = 0;  // file position of the first stored byte
    uint32_t end = 0;    // one past the last stored byte
    uint32_t size = 0;   // length after decompression
    uint32_t reserved = 0;
    uint32_t method = 0;
};

struct QxpFileRecord {
    uint32_t entryIndex = 0;
    uint64_t timeStamp = 0;
    std::string name;
};

struct QxpFolder {
    std::string name;  // empty for the root
    std::vector<QxpFileRecord> files;
    std::vector<QxpFolder*> subfolders;
    QxpFolder* parent = nullptr;  // the root's parent is the root itself
};

struct QxpArchive {
    std::string name;  // as mounted or opened, for messages
    std::FILE* file = nullptr;
    uint64_t fileSize = 0;
    int version = 0;  // 0: names one byte per character; otherwise two
    std::vector<QxpEntry> entries;
    std::vector<std::unique_ptr<QxpFolder>> folders;  // folders[0] is the root

    ~QxpArchive();
    QxpFolder* root() const { return folders.front().get(); }
};

// Opens an archive file by host path and reads its entry table and folder tree. A file that cannot
// be opened is the fatal error "Cannot load QXP file."; a damaged one a fatal error naming it.
std::unique_ptr<QxpArchive> openQxpArchive(const std::string& hostPath, std::string name);
// Reads the entry table and folder tree of an archive from an open file of the given size; the
// archive keeps the file.
std::unique_ptr<QxpArchive> readQxpArchive(std::FILE* file, uint64_t fileSize, std::string name);

// The file record of a game path in the archive, or null. '/' counts as '\\', "." and ".." move
// inside the tree, names are compared without letter case; the first match in stored order wins.
const QxpFileRecord* findQxpEntry(const QxpArchive& archive, std::string_view path);
// The folder a game path names, or null.
const QxpFolder* findQxpFolder(const QxpArchive& archive, std::string_view path);

// Loads an entry whole into a new buffer with `extra` bytes after the content, decompressing
// bzip2 and LZRW3 entries. Fatal for an unknown method and for damaged or unreadable entries.
FileData loadQxpEntry(const QxpArchive& archive, const QxpFileRecord& record, uint32_t extra);

// Writing an archive: beginArchive, then addArchiveFile for each file, then finishArchive. One
// archive is written at a time; beginning another discards an unfinished one.

// Starts an archive at a host path. It is written to a temporary file beside the path and put in
// place by finishArchive, so an existing archive stays whole until then. Fatal "Failed to create
// QXP for writing." when the temporary file cannot be created.
void beginArchive(const std::string& path);
// Adds the file that the game's file search finds for a game path, under that path ('/' counts as
// '\\'), LZRW3-compressed when that makes it smaller. Fatal when the file is found nowhere, when a
// name is longer than 255 characters or when the archive would outgrow 32-bit offsets.
void addArchiveFile(std::string_view path);
// Writes the entry table and the folder tree, fills in the header and renames the archive over
// the path given to beginArchive. Fatal when the archive could not be written; the old file then
// stays as it was.
void finishArchive();
