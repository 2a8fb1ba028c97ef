/*
 * Keeps the process-wide fatal sink, cleanup hook and trace stream behind setters, with defaults
 * that print to standard error and standard output. FatalError formats into a fixed 512-byte
 * buffer, cutting longer messages, runs the cleanup and then the sink, flushes both standard
 * streams and ends the process.
 */
#include "text/fatal.h"

#include <cstdarg>
#include <cstdlib>

namespace {

void printToStandardError(const char* message) {
    std::fprintf(stderr, "Fatal Error: %s\n", message);
}

FatalSink currentSink = printToStandardError;
void (*currentCleanup)() = nullptr;
FILE* currentTraceStream = nullptr;  // standard output unless set

}  // namespace

void setFatalSink(FatalSink sink) {
    currentSink = sink ? sink : printToStandardError;
}

void setFatalCleanup(void (*cleanup)()) {
    currentCleanup = cleanup;
}

void FatalError(const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The cleanup runs before the sink, so it still happens when a sink throws and never returns
    // here.
    if (currentCleanup) currentCleanup();
    currentSink(message);
    // _Exit does not flush stdio buffers, so traces still buffered would be lost without these two
    // flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing is saved or cleaned up: leave without running destructors or exit handlers.
    std::_Exit(-2);
}

void setTraceStream(FILE* stream) {
    currentTraceStream = stream;
}

FILE* traceStream() {
    return currentTraceStream ? currentTraceStream : stdout;
}

void printTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(traceStream(), format, args);
    va_end(args);
}
