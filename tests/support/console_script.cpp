/*
 * Writes a test's steps to steps.txt in a working folder and runs the tool's script console there,
 * in a fresh temporary folder for runScript, then cuts the printed output into the parts between
 * mark lines.
 */
#include "tests/support/console_script.h"

#include <fstream>

#include "tests/support/temp_dir.h"

ProcessResult runScriptIn(const std::string& cwd, const std::string& gameDir, const std::string& level,
                          const std::string& steps) {
    std::string stepsFile = cwd + "/steps.txt";
    // Binary mode writes the steps byte for byte, with no newline translation.
    std::ofstream(stepsFile, std::ios::binary) << steps;
    return runTool({"--game-dir", gameDir, "script", level, stepsFile}, cwd);
}

ProcessResult runScript(const std::string& gameDir, const std::string& level, const std::string& steps) {
    TempDir cwd;
    return runScriptIn(cwd.path(), gameDir, level, steps);
}

std::vector<std::string> splitAtMarks(const std::string& out) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t mark = out.find(kMarkLine, start);
        parts.push_back(out.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        // With no mark the whole output is one part; a mark at the very end leaves an empty last
        // part.
        if (mark == std::string::npos) return parts;
        start = mark + kMarkLine.size();
    }
}
