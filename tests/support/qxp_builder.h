#pragma once
// Builds QXP archive bytes for tests, independently of the program's own archive writer: any
// name width, any time stamps, any methods, and stored bytes given as they are.

#include <cstdint>
#include <string>
#include <vector>

struct TestArchive {
    struct File {
        std::string path;     // backslash-separated; folders are created in order of first use
        std::string stored;   // the entry's stored bytes
        uint64_t stamp = 0;
        uint32_t method = 1;
        int64_t size = -1;    // the entry's size field; -1: the stored length
    };
    int version = 2;  // the digit at offset 9: 0 gives one byte per name character
    std::vector<File> files;

    TestArchive& add(std::string path, std::string content, uint64_t stamp = 0) {
        files.push_back({std::move(path), std::move(content), stamp});
        return *this;
    }
    std::string bytes() const;
};

// Little-endian helpers for hand-made damaged archives.
void putU32(std::string& bytes, size_t offset, uint32_t value);
uint32_t getU32(const std::string& bytes, size_t offset);
