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
constexpr int kQxpMaxFolderDepth = 256;  // deeper trees are refused as damaged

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

// Loads an entry whole into a new buffer with `extra` bytes after the content.
FileData loadQxpEntry(const QxpArchive& archive, const QxpFileRecord& record, uint32_t extra);
