/*
 * Lays out a test QXP archive: a header padded with spaces to 56 bytes, each file's stored bytes
 * back to back, then a directory of the entry count, a 20-byte record per entry and the folder
 * tree; the directory's offset and length are then written at 48 and 52.
 */
#include "tests/support/qxp_builder.h"

#include <memory>

namespace {

struct Folder {
    std::string name;
    std::vector<std::pair<uint32_t, const TestArchive::File*>> files;  // entry index, file
    std::vector<std::unique_ptr<Folder>> subfolders;
};

void appendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

// A name is one byte holding the low byte of its length, then each character followed by a zero
// byte unless version is 0, so "ab" in version 2 is 02 61 00 62 00.
void appendName(std::string& out, const std::string& name, int version) {
    out.push_back(char(name.size()));
    for (char c : name) {
        out.push_back(c);
        if (version != 0) out.push_back(0);
    }
}

// Writes the file count, then each file's entry index, the stamp's low and high 32 bits and its
// last path component, then the subfolder count and each subfolder's name and contents, depth
// first.
void appendFolder(std::string& out, const Folder& folder, int version) {
    appendU32(out, uint32_t(folder.files.size()));
    for (const auto& [index, file] : folder.files) {
        appendU32(out, index);
        appendU32(out, uint32_t(file->stamp));
        appendU32(out, uint32_t(file->stamp >> 32));
        // With no backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the
        // name.
        appendName(out, file->path.substr(file->path.rfind('\\') + 1), version);
    }
    appendU32(out, uint32_t(folder.subfolders.size()));
    for (const auto& sub : folder.subfolders) {
        appendName(out, sub->name, version);
        appendFolder(out, *sub, version);
    }
}

}  // namespace

std::string TestArchive::bytes() const {
    // Only the last digit of version is written: version 12 gives "V2".
    std::string out = "TESTQXP V" + std::to_string(version % 10);
    out.resize(56, ' ');
    std::string table;
    Folder root;
    for (uint32_t i = 0; i < files.size(); ++i) {
        const File& file = files[i];
        uint32_t start = uint32_t(out.size());
        out += file.stored;
        appendU32(table, start);
        appendU32(table, uint32_t(out.size()));
        // File::size can declare a size that differs from the stored bytes.
        appendU32(table, uint32_t(file.size < 0 ? file.stored.size() : size_t(file.size)));
        appendU32(table, 0);
        appendU32(table, file.method);

        Folder* folder = &root;
        size_t begin = 0;
        for (size_t cut; (cut = file.path.find('\\', begin)) != std::string::npos; begin = cut + 1) {
            std::string part = file.path.substr(begin, cut - begin);
            Folder* next = nullptr;
            for (auto& sub : folder->subfolders)
                if (sub->name == part) next = sub.get();
            if (!next) {
                folder->subfolders.push_back(std::make_unique<Folder>());
                next = folder->subfolders.back().get();
                next->name = part;
            }
            folder = next;
        }
        folder->files.emplace_back(i, &file);
    }
    uint32_t directory = uint32_t(out.size());
    appendU32(out, uint32_t(files.size()));
    out += table;
    appendFolder(out, root, version);
    putU32(out, 48, directory);
    putU32(out, 52, uint32_t(out.size() - directory));
    return out;
}

void putU32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = char(value >> (8 * i));
}

uint32_t getU32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
    return v;
}
