/*
 * Sends the trace stream into an anonymous temporary file while the object lives and reads it back
 * as text when asked.
 */
#pragma once
// Collects what printTrace prints while alive.

#include <cstdio>
#include <string>

#include "text/fatal.h"

class TraceCapture {
public:
    TraceCapture() : file(std::tmpfile()) { setTraceStream(file); }
    ~TraceCapture() {
        setTraceStream(nullptr);
        std::fclose(file);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string text() const {
        // Flushing first makes buffered output visible; each call rereads from the start,
        // returning everything captured so far.
        std::fflush(file);
        std::rewind(file);
        std::string out;
        for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(char(c));
        return out;
    }

private:
    std::FILE* file;
};
