/*
 * Starts a program with fork and execv, sends its standard output and error through two pipes that
 * the parent drains together with poll until both close, then waits for the child and reports its
 * exit status.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& cwd, const std::vector<std::string>& environment) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // A failed chdir or execv ends the child with 127, which the parent sees as an ordinary
        // exit code.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        // putenv keeps the pointer it is given; these strings stay alive in the child until execv
        // replaces it.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are read in one loop so a child filling one pipe while the parent waits on the
    // other cannot stall; a read of 0 or an error closes that side.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProcessResult runTool(const std::vector<std::string>& arguments, const std::string& cwd) {
    return runProcess(ORVALE_TOOL_PATH, arguments, cwd);
}

const char* toolPath() {
    return ORVALE_TOOL_PATH;
}
