#pragma once
// Runs a program as a child process and collects what it printed.

#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // as the shell sees it (0 to 255); -1 when killed by a signal
    std::string out;
    std::string err;
};

// Runs program with arguments in the folder cwd (the current one when empty), with extra
// environment entries "NAME=value".
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& cwd = "", const std::vector<std::string>& environment = {});

// The host path of this build's orvale-tool.
const char* toolPath();
// Runs orvale-tool of this build.
ProcessResult runTool(const std::vector<std::string>& arguments, const std::string& cwd = "");
