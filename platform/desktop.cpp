/*
 * Finds the folder that holds the running program, and hands a host file to the desktop opener,
 * xdg-open, after checking that the opener is on PATH. Only the latest opener's process id is
 * kept, so that the next call can reap it without blocking.
 */
#include "platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kOpener = "xdg-open";
pid_t lastOpener = 0;

// Whether a program of that name lies in one of the folders of PATH.
bool onSearchPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string folders = path;
    size_t start = 0;
    // Using <= lets the last entry after the final colon be checked; empty entries between colons
    // are skipped by the end > start test.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = joinPath(folders.substr(start, end - start), program);
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string programFolder() {
    char path[PATH_MAX];
    // readlink does not add a terminator, so the returned length bounds the string.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string program(path, size_t(length));
    size_t slash = program.rfind('/');
    // A program directly in the root keeps "/" rather than an empty folder.
    return slash == std::string::npos ? "." : program.substr(0, slash == 0 ? 1 : slash);
}

bool openWithDesktop(const std::string& hostPath) {
    if (!onSearchPath(kOpener)) return false;
    // The opener hands the file on and ends soon; the one before is collected now.
    if (lastOpener > 0 && waitpid(lastOpener, nullptr, WNOHANG) != 0) lastOpener = 0;
    pid_t child = 0;
    std::string file = hostPath;
    // The copy supplies the writable char pointer that posix_spawnp's argument list needs.
    char* arguments[] = {const_cast<char*>(kOpener), file.data(), nullptr};
    if (posix_spawnp(&child, kOpener, nullptr, nullptr, arguments, environ) != 0) return false;
    lastOpener = child;
    return true;
}

}  // namespace platform
