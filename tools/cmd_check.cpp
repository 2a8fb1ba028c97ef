// check: the rules linter. Loads a game set (with every file it links) as the program does, without
// a level, and lists every problem the readers met on the way, one a line as FILE:LINE: message,
// sorted by file and line: unknown script keywords, names that name nothing, lines that end too
// soon. Where loading itself stops with a fatal error, that error is the last line. Nothing is run.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "files/filesystem.h"
#include "gameset/gameset.h"
#include "text/fatal.h"
#include "text/problems.h"
#include "tools/commands.h"

namespace {

// The fatal error that stopped loading, where it stopped.
std::optional<Problem> stoppedBy;

struct LoadingStopped {};

void stopLoading(const char* message) {
    stoppedBy = problemHere(message);
    throw LoadingStopped{};
}

std::string printable(const Problem& problem) {
    if (problem.file.empty()) return problem.message;
    return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

}  // namespace

int cmdCheck(ToolArgs args) {
    if (args.count != 1) return usageError("check GAMESET-PATH");
    mountGameData();
    if (!fileExists(args[0])) {
        std::fprintf(stderr, "orvale-tool check: no game set file \"%s\"\n", args[0]);
        return 1;
    }
    ProblemCollector collector;
    setFatalSink(stopLoading);
    try {
        loadGameSet(args[0]);
    } catch (const LoadingStopped&) {
    }
    std::stable_sort(collector.problems.begin(), collector.problems.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    for (const Problem& problem : collector.problems) std::printf("%s\n", printable(problem).c_str());
    if (stoppedBy) std::printf("%s\n", printable(*stoppedBy).c_str());
    return collector.problems.empty() && !stoppedBy ? 0 : 1;
}
