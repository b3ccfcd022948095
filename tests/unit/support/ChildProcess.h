// Work run in a child process with a time limit, so a test of something that could block fails fast
// instead of hanging the suite.
#pragma once

#include "support/TimeLimit.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct ChildResult {
    bool timedOut = false;
    int exitCode = -1; // -1 when killed by a signal
    std::string out;   // standard output (runProgram only)
};

namespace detail {

// Waits for the child at most `seconds` (a time limit, stretched by the test run's scale), killing it
// when the time is up.
inline ChildResult awaitChild(pid_t pid, int seconds, int outFd) {
    ChildResult result;
    if (outFd >= 0) {
        fcntl(outFd, F_SETFL, O_NONBLOCK);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds(seconds));
    int status = 0;
    for (;;) {
        char buffer[4096];
        ssize_t n;
        while (outFd >= 0 && (n = read(outFd, buffer, sizeof buffer)) > 0) {
            result.out.append(buffer, static_cast<size_t>(n));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    if (outFd >= 0) {
        fcntl(outFd, F_SETFL, 0);
        char buffer[4096];
        ssize_t n;
        while ((n = read(outFd, buffer, sizeof buffer)) > 0) {
            result.out.append(buffer, static_cast<size_t>(n));
        }
        close(outFd);
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace detail

// Runs work in a forked copy of the test process; its exit code is 0 when work returns.
inline ChildResult runInChild(const std::function<void()>& work, int seconds = 10) {
    pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    if (pid < 0) {
        return ChildResult();
    }
    return detail::awaitChild(pid, seconds, -1);
}

// Runs a program in dir with extra NAME=VALUE environment entries; standard input is /dev/null.
inline ChildResult runProgram(const std::vector<std::string>& args, const std::string& dir,
                              const std::vector<std::string>& env, int seconds = 10) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return ChildResult();
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        for (const std::string& entry : env) {
            putenv(const_cast<char*>(entry.c_str()));
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return ChildResult();
    }
    return detail::awaitChild(pid, seconds, pipeFds[0]);
}

} // namespace testsupport
