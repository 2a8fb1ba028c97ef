#pragma once
// Where a reader of a text file is, so that a warning can say "file:line". A reader names the file
// while it reads it (ReadingFile) and marks each line before reading it (setReadingLine); readers
// of files met on the way (a linked file) nest.

#include <string>
#include <string_view>

class ReadingFile {
public:
    // path: the file as messages name it; text: its whole zero-terminated text, which must stay
    // in place while the reader is alive.
    ReadingFile(std::string_view path, const char* text);
    // The file read before this one, if any, is the current one again.
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

private:
    friend void setReadingLine(const char* line);
    friend std::string readingPlace();
    friend int readingLineNumber();

    std::string path;
    const char* text;
    const char* end;
    const char* line;
    ReadingFile* outer;
};

// The start of the line the current reader reads next. A position outside the current file's text
// is ignored, so that reading another text on the way never names a wrong line.
void setReadingLine(const char* line);
// "path:line" of the line being read (lines counted from 1), or "" when no file is being read.
std::string readingPlace();
// The number of the line being read, counted from 1; 0 when no file is being read.
int readingLineNumber();
