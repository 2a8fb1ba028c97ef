/*
 * Starts a program with fork and exec, with its standard output and error sent to files in its
 * working folder. Tests then poll it for exit with a timeout and read those files, and the
 * destructor kills and reaps it if it was never seen to end. Two free helpers run a tool through
 * /usr/bin/env and ask the shell whether a tool exists.
 */
#include "tests/window/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

ChildProcess::ChildProcess(const std::string& program, const std::string& cwd,
                           const std::vector<std::string>& environment)
    : folder(cwd) {
    // The paths are built before the fork, so the child only has to open them.
    std::string out = cwd + "/stdout.txt", err = cwd + "/stderr.txt";
    child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // O_TRUNC drops whatever an earlier run left in the same folder.
        int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(outFile, 1);
        dup2(errFile, 2);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        for (const std::string& entry : environment) {
            size_t equals = entry.find('=');
            // An entry "NAME=" has its '=' as the last character and unsets NAME; every other
            // entry goes to putenv, which keeps the string itself rather than a copy.
            if (equals + 1 == entry.size())
                unsetenv(entry.substr(0, equals).c_str());
            else
                putenv(const_cast<char*>(entry.c_str()));
        }
        // argv holds only the program name; execl returns only on failure, and the child then
        // exits 127, as it does when chdir fails.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // Once waitForExit has reaped the child, its pid is no longer ours, so it is not signalled.
    if (ended) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

std::optional<int> ChildProcess::waitForExit(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll every 10 ms. The deadline is checked only after each attempt,
        // so a timeout of 0 still looks once.
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            // A child ended by a signal has no exit code and reports -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string ChildProcess::standardOutput() const {
    return readHostFile(folder + "/stdout.txt");
}

std::string ChildProcess::standardError() const {
    return readHostFile(folder + "/stderr.txt");
}

std::string commandOutput(const std::vector<std::string>& arguments) {
    ProcessResult result = runProcess("/usr/bin/env", arguments);
    if (result.exitCode != 0) return "";
    std::string text = result.out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool haveTool(const std::string& name) {
    // The tool counts as present when `command -v` exits with 0.
    return runProcess("/bin/sh", {"-c", "command -v " + name}).exitCode == 0;
}
