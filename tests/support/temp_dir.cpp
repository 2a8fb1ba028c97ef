/*
 * Creates a uniquely named folder under the system temporary directory with mkdtemp and deletes it
 * with all its contents when the TempDir ends; write and makeFolder build host paths below it and
 * create any missing parent folders. WorkingDirectory switches the process's current directory and
 * restores the previous one on destruction.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvale-test-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place in the buffer, so root takes the modified pattern.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
    return root + "/" + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::path target = *this / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return target.string();
}

void TempDir::makeFolder(std::string_view relative) const {
    std::filesystem::create_directories(*this / relative);
}

WorkingDirectory::WorkingDirectory(const std::string& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingDirectory::~WorkingDirectory() {
    std::filesystem::current_path(previous);
}

std::string readHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened yields an empty string rather than an exception.
    bytes << in.rdbuf();
    return bytes.str();
}
