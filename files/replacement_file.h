#pragma once
// Writing a file without ever losing the one it replaces: the new content goes to a temporary file
// in the target's folder, which is renamed over the target only after everything was written and
// flushed. A failure, a fatal error included, removes the temporary file and leaves the target as
// it was.

#include <cstddef>
#include <cstdio>
#include <string>

class ReplacementFile {
public:
    ReplacementFile() = default;
    // Discards the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file beside targetPath (a host path). False when it cannot be created.
    bool open(const std::string& targetPath);
    // The temporary file being written; null unless open.
    std::FILE* file() const { return handle; }
    // Appends bytes; a failure shows in commit.
    void write(const void* bytes, size_t size);
    // Flushes and closes the temporary file and renames it over the target. False when any write,
    // the flush or the rename failed: the temporary file is then removed and the target untouched.
    bool commit();
    // Closes and removes the temporary file; the target stays as it was.
    void discard();

    const std::string& target() const { return targetPath; }

private:
    std::FILE* handle = nullptr;
    std::string targetPath;
    std::string temporaryPath;
};
