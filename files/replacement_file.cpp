#include "files/replacement_file.h"

#include <algorithm>
#include <vector>

#include "text/fatal.h"

namespace {

constexpr int kTemporaryNameTries = 100;

// Every open temporary file, so that a fatal error, which ends the process without unwinding,
// still removes them. Never destroyed: writers held in globals may be destroyed after it.
std::vector<ReplacementFile*>& openFiles() {
    static auto* files = new std::vector<ReplacementFile*>;
    return *files;
}

void discardOpenFiles() {
    std::vector<ReplacementFile*> pending = openFiles();
    for (ReplacementFile* file : pending) file->discard();
}

void forget(ReplacementFile* file) {
    std::vector<ReplacementFile*>& files = openFiles();
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

}  // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::open(const std::string& path) {
    discard();
    // "x": never take over a file that is already there, such as another writer's temporary file.
    for (int attempt = 0; attempt < kTemporaryNameTries && !handle; ++attempt) {
        temporaryPath = path + ".tmp" + (attempt ? std::to_string(attempt) : "");
        handle = std::fopen(temporaryPath.c_str(), "wbx");
    }
    if (!handle) {
        temporaryPath.clear();
        return false;
    }
    std::setvbuf(handle, nullptr, _IOFBF, 1 << 16);
    targetPath = path;
    openFiles().push_back(this);
    setFatalCleanup(discardOpenFiles);
    return true;
}

void ReplacementFile::write(const void* bytes, size_t size) {
    if (handle && size) std::fwrite(bytes, 1, size, handle);
}

bool ReplacementFile::commit() {
    if (!handle) return false;
    bool written = std::fflush(handle) == 0 && !std::ferror(handle);
    written = std::fclose(handle) == 0 && written;
    handle = nullptr;
    if (written && std::rename(temporaryPath.c_str(), targetPath.c_str()) == 0) {
        temporaryPath.clear();
        forget(this);
        return true;
    }
    discard();
    return false;
}

void ReplacementFile::discard() {
    if (handle) std::fclose(handle);
    handle = nullptr;
    if (!temporaryPath.empty()) std::remove(temporaryPath.c_str());
    temporaryPath.clear();
    forget(this);
}
