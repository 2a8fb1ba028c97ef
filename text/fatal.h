#pragma once
// Fatal errors and printed warnings: the two ways the program reports trouble.

#include <cstdio>

// Formats the message (at most 511 characters), hands it to the current fatal sink and ends the
// process with exit code -2. A sink may throw instead (tests do), in which case this never exits.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives the formatted message of every fatal error. The default prints "Fatal Error: <message>"
// on standard error; the program installs a message box, tests install one that throws.
using FatalSink = void (*)(const char* message);
void setFatalSink(FatalSink sink);
// Runs at every fatal error before the sink, to remove what must not outlive a failure (the
// temporary files of unfinished writes). One function at a time; null removes it.
void setFatalCleanup(void (*cleanup)());

// Warnings and traces that do not stop the program: one line each (the caller supplies the line
// end), on standard output in the program and on standard error in orvale-tool.
void printTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setTraceStream(FILE* stream);
FILE* traceStream();
