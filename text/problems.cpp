/*
 * Routes noted reader problems to the single live ProblemCollector, which its constructor installs
 * and its destructor removes; noteProblem formats the message and stamps it with the current
 * reading file and line.
 */
#include "text/problems.h"

#include <cstdarg>
#include <cstdio>

#include "text/reading_position.h"

namespace {
ProblemCollector* collector = nullptr;
}  // namespace

ProblemCollector::ProblemCollector() {
    collector = this;
}

ProblemCollector::~ProblemCollector() {
    collector = nullptr;
}

Problem problemHere(std::string message) {
    Problem problem;
    problem.message = std::move(message);
    problem.line = readingLineNumber();
    std::string place = readingPlace();
    // The file is what precedes the last colon: "a:b.txt:12" gives "a:b.txt".
    size_t colon = place.rfind(':');
    if (colon != std::string::npos) problem.file = place.substr(0, colon);
    return problem;
}

void noteProblem(const char* format, ...) {
    if (!collector) return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    collector->problems.push_back(problemHere(message));
}
