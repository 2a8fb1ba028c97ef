#include "tests/support/console_script.h"

#include <fstream>

const char* const kConsoleMark = "eval CONSTANT 424242\n";
const std::string kConsoleMarkLine = "424242.0000\n";

ProcessResult runConsole(const std::string& steps, const std::string& cwd, const std::string& gameDir,
                         const std::string& level) {
    std::string stepsFile = cwd + "/steps.txt";
    std::ofstream(stepsFile, std::ios::binary) << steps;
    return runTool({"--game-dir", gameDir, "script", level, stepsFile}, cwd);
}

std::vector<std::string> splitAtConsoleMarks(const std::string& out) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t mark = out.find(kConsoleMarkLine, start);
        parts.push_back(out.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos) return parts;
        start = mark + kConsoleMarkLine.size();
    }
}
