#pragma once
// Problems that readers meet and read past: an unknown script keyword, a name that names nothing,
// a line that ends too soon. While a collector lives (the rules linter makes one), each note is kept
// with the file and line being read; otherwise notes go nowhere and reading behaves as always.

#include <string>
#include <vector>

struct Problem {
    std::string file;  // "" when no file was being read
    int line = 0;
    std::string message;
};

// Keeps the problem at the current reading position when a collector lives.
void noteProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects every problem noted while it lives; collectors do not nest.
class ProblemCollector {
public:
    ProblemCollector();
    ~ProblemCollector();
    ProblemCollector(const ProblemCollector&) = delete;
    ProblemCollector& operator=(const ProblemCollector&) = delete;

    std::vector<Problem> problems;
};

// The current reading position as a problem's file and line.
Problem problemHere(std::string message);
