#pragma once
// A program started in the background, for tests that drive it from outside while it runs.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class ChildProcess {
  public:
    // Starts program in folder cwd with extra environment entries "NAME=value" (an entry "NAME="
    // with nothing after the '=' removes NAME). Its output goes to files in cwd.
    ChildProcess(const std::string& program, const std::string& cwd,
                 const std::vector<std::string>& environment);
    // Kills the program when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return child; }
    // The exit code once the program ended within timeoutMs (-1 when a signal ended it).
    std::optional<int> waitForExit(int timeoutMs);
    std::string standardOutput() const;
    std::string standardError() const;

  private:
    pid_t child = -1;
    bool ended = false;
    std::string folder;
};

// Runs a command line tool (searched on PATH) and returns what it printed, without the final line
// feed; "" when it failed.
std::string commandOutput(const std::vector<std::string>& arguments);
// Whether a tool is on PATH.
bool haveTool(const std::string& name);
