#pragma once
// A folder of files that a fuzz target's inputs refer to, made once per run and removed at exit.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline void writeFuzzFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A fresh folder below the system's temporary folder, named after the target.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& target) {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root = std::filesystem::temp_directory_path() / ("orvale-" + target + "-" + std::to_string(stamp));
        std::filesystem::create_directories(root);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::filesystem::path root;
};
