// Writing QXP archives in the layout that files/qxp.cpp reads: a 56-byte header whose last eight
// bytes point at the directory, the entries' stored bytes, then the entry table and the folder
// tree with names in 16-bit units.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "files/compression.h"
#include "files/filesystem.h"
#include "files/qxp.h"
#include "files/replacement_file.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

namespace {

// Our own header text; the reader takes the version digit from byte 9 ('2': names in 16-bit units).
constexpr char kHeaderText[] = "QXP ARCHV2 written by orvale\r\n\x1a";
static_assert(sizeof kHeaderText <= 48 && kHeaderText[9] == '2');
constexpr uint32_t kDirectoryOffsetField = 48;

struct ArchiveWriter {
    ReplacementFile out;
    uint64_t position = 0;
    std::vector<QxpEntry> entries;
    std::vector<std::unique_ptr<QxpFolder>> folders;  // folders[0] is the root

    QxpFolder* root() const { return folders.front().get(); }
};

std::unique_ptr<ArchiveWriter> writer;

ArchiveWriter& openWriter() {
    if (!writer) FatalError("No QXP archive is being written.");
    return *writer;
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

void appendName(std::vector<uint8_t>& bytes, const std::string& name) {
    bytes.push_back(uint8_t(name.size()));
    for (char c : name) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(0);
    }
}

void write(ArchiveWriter& archive, const void* bytes, size_t size) {
    archive.out.write(bytes, size);
    archive.position += size;
    if (archive.position > UINT32_MAX)
        FatalError("The QXP archive \"%s\" would be larger than 4 GB, which its offsets cannot address.",
                   archive.out.target().c_str());
}

// The components of a game path: folders first, the file name last.
std::vector<std::string> splitGamePath(std::string_view path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

void checkName(const std::string& name, std::string_view path) {
    if (name.size() > kQxpMaxNameLength)
        FatalError("Cannot add \"%.*s\" to a QXP archive: a name in it is longer than 255 characters.",
                   int(path.size()), path.data());
}

// Walks the folder components as the reader will ("." stays, ".." goes up, names without letter
// case), creating the folders that are missing, so the file is found under the path it was added by.
QxpFolder* folderFor(ArchiveWriter& archive, const std::vector<std::string>& parts, std::string_view path) {
    QxpFolder* folder = archive.root();
    int depth = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (folder != archive.root()) --depth;
            folder = folder->parent;
            continue;
        }
        QxpFolder* next = nullptr;
        for (QxpFolder* sub : folder->subfolders)
            if (!next && equalsIgnoringCase(sub->name, part)) next = sub;
        if (!next) {
            archive.folders.push_back(std::make_unique<QxpFolder>());
            next = archive.folders.back().get();
            next->name = part;
            next->parent = folder;
            folder->subfolders.push_back(next);
        }
        folder = next;
        if (++depth > kQxpMaxFolderDepth)
            FatalError("Cannot add \"%.*s\" to a QXP archive: its folders are nested too deeply.",
                       int(path.size()), path.data());
    }
    return folder;
}

// Writes the content LZRW3-compressed when that is strictly shorter, else as it is; returns the entry.
QxpEntry writeEntry(ArchiveWriter& archive, const FileData& content) {
    QxpEntry entry;
    entry.start = uint32_t(archive.position);
    entry.size = content.size;
    std::vector<uint8_t> compressed = compressLzrw3(content.data, content.size);
    if (compressed.size() < content.size) {
        write(archive, compressed.data(), compressed.size());
        entry.method = kQxpLzrw3;
    } else {
        write(archive, content.data, content.size);
        entry.method = kQxpStored;
    }
    entry.end = uint32_t(archive.position);
    return entry;
}

// A folder's files, then its subfolders, each subfolder's name before its own tree.
void appendFolder(std::vector<uint8_t>& bytes, const QxpFolder& folder) {
    appendU32(bytes, uint32_t(folder.files.size()));
    for (const QxpFileRecord& record : folder.files) {
        appendU32(bytes, record.entryIndex);
        appendU32(bytes, uint32_t(record.timeStamp));
        appendU32(bytes, uint32_t(record.timeStamp >> 32));
        appendName(bytes, record.name);
    }
    appendU32(bytes, uint32_t(folder.subfolders.size()));
    for (const QxpFolder* sub : folder.subfolders) {
        appendName(bytes, sub->name);
        appendFolder(bytes, *sub);
    }
}

std::vector<uint8_t> directoryBytes(const ArchiveWriter& archive) {
    std::vector<uint8_t> bytes;
    appendU32(bytes, uint32_t(archive.entries.size()));
    for (const QxpEntry& entry : archive.entries) {
        appendU32(bytes, entry.start);
        appendU32(bytes, entry.end);
        appendU32(bytes, entry.size);
        appendU32(bytes, entry.reserved);
        appendU32(bytes, entry.method);
    }
    appendFolder(bytes, *archive.root());
    return bytes;
}

}  // namespace

void beginArchive(const std::string& path) {
    writer = std::make_unique<ArchiveWriter>();
    if (!writer->out.open(path)) {
        writer.reset();
        FatalError("Failed to create QXP for writing.");
    }
    writer->folders.push_back(std::make_unique<QxpFolder>());
    writer->root()->parent = writer->root();
    uint8_t header[kQxpHeaderSize] = {};
    std::copy(std::begin(kHeaderText), std::end(kHeaderText) - 1, header);
    write(*writer, header, sizeof header);  // the directory offset and size stay 0 until finishArchive
}

void addArchiveFile(std::string_view path) {
    ArchiveWriter& archive = openWriter();
    std::vector<std::string> parts = splitGamePath(path);
    for (const std::string& part : parts) checkName(part, path);
    FileData content = loadFile(path);
    QxpFolder* folder = folderFor(archive, parts, path);
    uint32_t index = uint32_t(archive.entries.size());
    archive.entries.push_back(writeEntry(archive, content));
    folder->files.push_back(QxpFileRecord{index, 0, parts.back()});
}

void finishArchive() {
    ArchiveWriter& archive = openWriter();
    uint32_t directory = uint32_t(archive.position);
    std::vector<uint8_t> bytes = directoryBytes(archive);
    write(archive, bytes.data(), bytes.size());
    std::vector<uint8_t> fields;
    appendU32(fields, directory);
    appendU32(fields, uint32_t(archive.position - directory));
    bool placed = fseeko(archive.out.file(), kDirectoryOffsetField, SEEK_SET) == 0;
    if (placed) archive.out.write(fields.data(), fields.size());
    std::string target = archive.out.target();
    bool written = placed && archive.out.commit();
    writer.reset();
    if (!written) FatalError("Failed to write the QXP archive \"%s\".", target.c_str());
}
