#pragma once
// A whole file loaded into memory.

#include <cstdint>
#include <cstdlib>
#include <utility>

// The bytes of a loaded file: `size` bytes of content followed by the extra bytes the caller asked
// for (not initialised). Owns its buffer.
struct FileData {
    uint8_t* data = nullptr;
    uint32_t size = 0;

    FileData() = default;
    FileData(uint8_t* bytes, uint32_t length) : data(bytes), size(length) {}
    ~FileData() { std::free(data); }
    FileData(FileData&& other) noexcept : data(std::exchange(other.data, nullptr)), size(other.size) {}
    FileData& operator=(FileData&& other) noexcept {
        std::swap(data, other.data);
        std::swap(size, other.size);
        return *this;
    }
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;

    char* text() const { return reinterpret_cast<char*>(data); }
};
