#include "text/reading_position.h"

#include <cstring>
#include <functional>

namespace {
ReadingFile* current = nullptr;

// The number of the line that starts at position, counting "\r\n", "\n" and a lone "\r" as one
// line end each, as the tokenizer does.
int lineNumberAt(const char* text, const char* position) {
    int number = 1;
    for (const char* c = text; c < position; ++c) {
        if (*c == '\n' || (*c == '\r' && c[1] != '\n')) ++number;
    }
    return number;
}
}  // namespace

ReadingFile::ReadingFile(std::string_view filePath, const char* fileText)
    : path(filePath), text(fileText), end(fileText + std::strlen(fileText)), line(fileText), outer(current) {
    current = this;
}

ReadingFile::~ReadingFile() {
    current = outer;
}

void setReadingLine(const char* line) {
    // std::less orders pointers into different texts too, where the built-in comparison does not.
    std::less<const char*> before;
    if (current && !before(line, current->text) && !before(current->end, line)) current->line = line;
}

std::string readingPlace() {
    if (!current) return {};
    return current->path + ":" + std::to_string(readingLineNumber());
}

int readingLineNumber() {
    return current ? lineNumberAt(current->text, current->line) : 0;
}
