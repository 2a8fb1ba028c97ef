/*
 * Reads QXP archives. openQxpArchive opens the host file and hands it to readQxpArchive, which
 * takes the version digit and the directory offset from the header, then reads the entry table
 * and, through the recursive readFolder, the folder tree. Every directory read goes through a
 * DirectoryReader that refuses bytes past the end of the file. Lookups turn '/' into '\\' and walk
 * the folders from the root. loadQxpEntry seeks into the archive's open file and copies or
 * decompresses one entry according to its method.
 */
#include "files/qxp.h"

#include <cstring>

#include "files/compression.h"
#include "text/fatal.h"
#include "text/growbuffer.h"

namespace {

// Reads the directory of an archive field by field, refusing anything that would run past the end
// of the file.
class DirectoryReader {
public:
    // The name is held by reference, so it must outlive the reader; readQxpArchive passes the
    // archive's own name.
    DirectoryReader(std::FILE* file, uint64_t fileSize, const std::string& name)
        : file(file), fileSize(fileSize), name(name) {}

    [[noreturn]] void damaged(const char* what) const {
        FatalError("The QXP archive \"%s\" is damaged: %s (at byte %llu).", name.c_str(), what,
                   static_cast<unsigned long long>(position));
    }

    void seek(uint64_t offset) {
        // An offset equal to the file size is accepted; position is tracked here rather than asked
        // of the file, and remaining() and the messages rely on it.
        if (offset > fileSize || fseeko(file, off_t(offset), SEEK_SET) != 0) damaged("an offset lies past the end");
        position = offset;
    }
    uint64_t remaining() const { return fileSize - position; }

    void readBytes(void* out, uint64_t n) {
        // Checked against the size before reading, so a forged length fails as damage instead of
        // reading short.
        if (n > remaining()) damaged("the directory runs past the end of the file");
        if (n && std::fread(out, 1, size_t(n), file) != n) damaged("the file cannot be read");
        position += n;
    }
    uint8_t u8() {
        uint8_t b;
        readBytes(&b, 1);
        return b;
    }
    uint32_t u32() {
        uint8_t b[4];
        readBytes(b, 4);
        // Little-endian: the bytes 01 02 03 04 give 0x04030201.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint64_t u64() {
        uint64_t low = u32();
        uint64_t high = u32();
        // The low word comes first in the file.
        return high << 32 | low;
    }

    // A name: a length byte, then that many characters of one or two bytes each.
    std::string readName(int version) {
        uint32_t length = u8();
        uint32_t width = version == 0 ? 1 : 2;
        // A length byte allows at most 255 units of at most two bytes, so 510 bytes always
        // suffice.
        uint8_t raw[255 * 2];
        readBytes(raw, uint64_t(length) * width);
        std::string text;
        text.resize(length);
        // Only the first byte of each unit is kept; for two-byte names the second byte is dropped.
        for (uint32_t i = 0; i < length; ++i) text[i] = char(raw[i * width]);
        return text;
    }

    // Refuses a count whose records, each at least minimumBytes long, cannot fit in the file.
    void checkCount(uint32_t count, uint32_t minimumBytes, const char* what) {
        // Multiplied in 64 bits, so a count of 0xFFFFFFFF times 20 cannot wrap around and pass.
        if (uint64_t(count) * minimumBytes > remaining()) damaged(what);
    }

private:
    std::FILE* file;
    uint64_t fileSize;
    const std::string& name;
    uint64_t position = 0;
};

void readFolder(DirectoryReader& in, QxpArchive& archive, QxpFolder& folder, int depth) {
    // The depth limit bounds the recursion on a crafted tree.
    if (depth > kQxpMaxFolderDepth) in.damaged("the folder tree is nested too deeply");
    uint32_t fileCount = in.u32();
    // Each file record takes at least its entry index, time stamp and name length.
    in.checkCount(fileCount, 4 + 8 + 1, "a file count is larger than the file");
    // Resized only after checkCount, so a forged count cannot request a huge allocation.
    folder.files.resize(fileCount);
    for (QxpFileRecord& record : folder.files) {
        record.entryIndex = in.u32();
        // Checked here so that loadQxpEntry can index entries without checking again.
        if (record.entryIndex >= archive.entries.size()) in.damaged("a file names an entry that does not exist");
        record.timeStamp = in.u64();
        record.name = in.readName(archive.version);
    }
    uint32_t subfolderCount = in.u32();
    // Each subfolder takes at least its name length and its two counts.
    in.checkCount(subfolderCount, 1 + 4 + 4, "a folder count is larger than the file");
    folder.subfolders.reserve(subfolderCount);
    for (uint32_t i = 0; i < subfolderCount; ++i) {
        // The archive owns every folder; the pointers in subfolders stay valid as the vector
        // grows, because the unique_ptr targets do not move.
        archive.folders.push_back(std::make_unique<QxpFolder>());
        QxpFolder* child = archive.folders.back().get();
        child->parent = &folder;
        child->name = in.readName(archive.version);
        folder.subfolders.push_back(child);
        // Depth first: a child's whole tree comes before the next sibling's name, the order the
        // writer's appendFolder uses.
        readFolder(in, archive, *child, depth + 1);
    }
}

std::string normalisedPath(std::string_view path) {
    std::string copy(path);
    // Letter case is left alone, since every comparison ignores it.
    for (char& c : copy)
        if (c == '/') c = '\\';
    return copy;
}

// Moves from folder by one path component: ".", "..", or a subfolder; null when there is none.
const QxpFolder* step(const QxpFolder* folder, std::string_view component) {
    if (component == ".") return folder;
    // The root's parent is the root, so ".." at the top stays there.
    if (component == "..") return folder->parent;
    for (const QxpFolder* sub : folder->subfolders)
        if (equalsIgnoringCase(sub->name, component)) return sub;
    return nullptr;
}

// Walks every component before the last; returns the folder reached (or null) and the last one.
const QxpFolder* walkToLastComponent(const QxpArchive& archive, const std::string& path, std::string_view& last) {
    const QxpFolder* folder = archive.root();
    std::string_view rest = path;
    // For "a\\b\\c.txt" this steps into a, then b, and leaves "c.txt" as the last component; a
    // path without a backslash leaves the root and the whole path.
    for (size_t cut; (cut = rest.find('\\')) != std::string_view::npos; rest = rest.substr(cut + 1)) {
        folder = step(folder, rest.substr(0, cut));
        if (!folder) return nullptr;
    }
    last = rest;
    return folder;
}

}  // namespace

QxpArchive::~QxpArchive() {
    // Closes the file the archive took over in readQxpArchive.
    if (file) std::fclose(file);
}

std::unique_ptr<QxpArchive> openQxpArchive(const std::string& hostPath, std::string name) {
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file) FatalError("Cannot load QXP file.");
    // A 64 KiB buffer for the many small directory reads.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    if (fseeko(file, 0, SEEK_END) != 0) FatalError("Cannot load QXP file.");
    off_t size = ftello(file);
    if (size < 0) FatalError("Cannot load QXP file.");
    return readQxpArchive(file, uint64_t(size), std::move(name));
}

std::unique_ptr<QxpArchive> readQxpArchive(std::FILE* file, uint64_t fileSize, std::string name) {
    auto archive = std::make_unique<QxpArchive>();
    archive->file = file;
    archive->fileSize = fileSize;
    archive->name = std::move(name);
    DirectoryReader in(file, fileSize, archive->name);

    // Checked first so that the header fields read below exist.
    if (fileSize < kQxpHeaderSize) in.damaged("the header is cut short");
    in.seek(9);
    // The byte is an ASCII digit: '0' gives 0 (one-byte names), while '2' or any other value gives
    // a nonzero version and two-byte names.
    archive->version = int(in.u8()) - '0';
    in.seek(48);
    uint32_t directoryOffset = in.u32();
    in.u32();  // directory size: written for other readers, not needed here
    // A directory inside the first 56 bytes would overlap the header.
    if (directoryOffset < kQxpHeaderSize) in.damaged("the directory offset points into the header");
    in.seek(directoryOffset);
    uint32_t entryCount = in.u32();
    in.checkCount(entryCount, kQxpEntryRecordSize, "the entry count is larger than the file");
    // The count was already bounded by the file size divided by 20, so this guards only against
    // memory running out.
    try {
        archive->entries.resize(entryCount);
    } catch (const std::bad_alloc&) {
        FatalError("Failed to allocate memory for the file position/size table.");
    }
    for (QxpEntry& entry : archive->entries) {
        entry.start = in.u32();
        entry.end = in.u32();
        entry.size = in.u32();
        entry.reserved = in.u32();
        entry.method = in.u32();
    }
    archive->folders.push_back(std::make_unique<QxpFolder>());
    QxpFolder* root = archive->root();
    // Makes ".." at the root resolve to the root, both here and in step.
    root->parent = root;
    readFolder(in, *archive, *root, 0);
    return archive;
}

const QxpFileRecord* findQxpEntry(const QxpArchive& archive, std::string_view path) {
    // Kept alive in this scope because last is a view into it.
    std::string normal = normalisedPath(path);
    std::string_view last;
    const QxpFolder* folder = walkToLastComponent(archive, normal, last);
    if (!folder) return nullptr;
    for (const QxpFileRecord& record : folder->files)
        if (equalsIgnoringCase(record.name, last)) return &record;
    return nullptr;
}

const QxpFolder* findQxpFolder(const QxpArchive& archive, std::string_view path) {
    std::string normal = normalisedPath(path);
    std::string_view last;
    const QxpFolder* folder = walkToLastComponent(archive, normal, last);
    // An empty last component (an empty path, or one ending in a backslash) names the folder
    // already reached: "" gives the root, "a\\" gives a.
    if (folder && !last.empty()) folder = step(folder, last);
    return folder;
}

namespace {

[[noreturn]] void entryUnreadable(const QxpArchive& archive, const QxpFileRecord& record) {
    FatalError("The QXP archive \"%s\" cannot be read at the entry of \"%s\".", archive.name.c_str(),
               record.name.c_str());
}

uint8_t* allocateEntry(uint64_t size, uint32_t extra) {
    // The sum is formed in 64 bits; the buffer holds one byte more than size plus extra.
    if (size + extra > UINT32_MAX) FatalError("Cannot alloc mem for loading a file.");
    auto* data = static_cast<uint8_t*>(std::malloc(size_t(size) + extra + 1));
    if (!data) FatalError("Cannot alloc mem for loading a file.");
    return data;
}

void seekToEntry(const QxpArchive& archive, const QxpEntry& entry, const QxpFileRecord& record) {
    // Each load seeks first, because the file position is shared by every read from the archive.
    if (fseeko(archive.file, off_t(entry.start), SEEK_SET) != 0) entryUnreadable(archive, record);
}

// The entry's stored bytes (End - Start of them, checked against the file) with `extra` after them.
FileData readStoredBytes(const QxpArchive& archive, const QxpEntry& entry, const QxpFileRecord& record,
                         uint32_t extra) {
    // loadQxpEntry has already ensured start ≤ end ≤ file size, so this cannot wrap.
    uint32_t stored = entry.end - entry.start;
    FileData loaded(allocateEntry(stored, extra), stored);
    seekToEntry(archive, entry, record);
    if (std::fread(loaded.data, 1, stored, archive.file) != stored) entryUnreadable(archive, record);
    return loaded;
}

FileData loadLzrw3Entry(const QxpArchive& archive, const QxpEntry& entry, const QxpFileRecord& record,
                        uint32_t extra) {
    FileData block = readStoredBytes(archive, entry, record, 0);
    // The size is checked against what the stored bytes can produce before it is allocated.
    if (entry.size > lzrw3OutputBound(block.size))
        FatalError("The QXP archive \"%s\" is damaged: the entry of \"%s\" claims more bytes than it holds.",
                   archive.name.c_str(), record.name.c_str());
    // Size starts at 0 and becomes what the decompressor produced, which can be less than
    // entry.size.
    FileData loaded(allocateEntry(entry.size, extra), 0);
    // Capacity entry.size stops the decompressor at the allocation; the extra bytes after it are
    // left as they are.
    loaded.size = decompressLzrw3(block.data, block.size, loaded.data, entry.size, record.name.c_str());
    return loaded;
}

}  // namespace

FileData loadQxpEntry(const QxpArchive& archive, const QxpFileRecord& record, uint32_t extra) {
    const QxpEntry& entry = archive.entries[record.entryIndex];
    // Checked once here, before any method reads the entry's bytes.
    if (entry.end < entry.start || entry.end > archive.fileSize)
        FatalError("The QXP archive \"%s\" is damaged: the entry of \"%s\" lies outside the file.",
                   archive.name.c_str(), record.name.c_str());

    switch (entry.method) {
        case kQxpStored: return readStoredBytes(archive, entry, record, extra);
        // An empty entry reads nothing from the file; the buffer holds only the extra bytes and
        // one more.
        case kQxpEmpty: return FileData(allocateEntry(0, extra), 0);
        case kQxpBzip2:
            seekToEntry(archive, entry, record);
            // The bzip2 reader continues from the entry's start and is given the size after
            // decompression.
            return readBzip2Entry(archive.file, entry.size, extra);
        case kQxpLzrw3: return loadLzrw3Entry(archive, entry, record, extra);
        // Any method value outside the four known ones ends the program.
        default: FatalError("Cannot load a file with an unknown format.");
    }
}
