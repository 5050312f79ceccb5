#pragma once
// Runs a program as a child process for end-to-end tests: argument vector, standard input from a file
// descriptor or text, standard output and standard error captured separately.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

struct ChildResult {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

struct ChildOptions {
    std::string workingDirectory;          // empty: inherit
    std::string input;                     // written to standard input, which is then closed
    int inputFd = -1;                      // used instead of `input` when not -1
    std::vector<std::string> environment;  // "NAME=value" entries added to the inherited environment
};

inline ChildResult runChild(const std::vector<std::string> &argv, const ChildOptions &options = {}) {
    signal(SIGPIPE, SIG_IGN); // a child that never reads its input must not kill the test
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return {};
    pid_t pid = fork();
    if (pid == 0) {
        if (options.inputFd >= 0) dup2(options.inputFd, 0); else dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
        for (const std::string &entry : options.environment) putenv(const_cast<char *>(entry.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    ChildResult result;
    size_t written = 0;
    int inFd = inPipe[1];
    if (options.inputFd >= 0 || options.input.empty()) { close(inFd); inFd = -1; }
    else fcntl(inFd, F_SETFL, O_NONBLOCK);
    int open = 2;
    while (open > 0) {
        pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, inFd >= 0 ? 3 : 2, -1) < 0) break;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n <= 0) { close(fds[k].fd); (k == 0 ? outPipe[0] : errPipe[0]) = -1; --open; continue; }
            (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(inFd, options.input.data() + written, options.input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            if (n <= 0 || written == options.input.size()) { close(inFd); inFd = -1; }
        }
    }
    if (inFd >= 0) close(inFd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace testing_support
