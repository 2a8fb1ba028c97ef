#pragma once
// A fresh folder for one test, removed afterwards, and helpers to fill it.

#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return root; }
    // Host path of a '/'-separated path below the folder.
    std::string operator/(std::string_view relative) const;
    // Writes a file (folders created); returns its host path.
    std::string write(std::string_view relative, std::string_view bytes) const;
    void makeFolder(std::string_view relative) const;

private:
    std::string root;
};

// Makes a folder the working directory while alive.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& folder);
    ~WorkingDirectory();

private:
    std::string previous;
};

std::string readHostFile(const std::string& hostPath);
