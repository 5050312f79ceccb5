#pragma once
// Runs a program and stops it from outside at a random moment, as a user's Ctrl+C, a closed terminal, a
// kill or a crash would: for tests that check what an interrupted run leaves behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Starts argv in workingDirectory with no input and its output discarded; returns the process id.
inline pid_t startQuietly(const std::vector<std::string> &argv, const std::string &workingDirectory) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) dup2(nothing, fd);
        if (chdir(workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The wall time of one whole run, to spread the interrupts over.
inline std::chrono::microseconds wholeRunTime(const std::vector<std::string> &argv, const std::string &workingDirectory) {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(startQuietly(argv, workingDirectory), &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

struct Interrupt {
    int signal;
    std::chrono::microseconds after;
};

// A signal among the stop signals (now and then a kill, which no process can handle) at a moment from the
// start to a little past the end of a whole run.
inline Interrupt randomInterrupt(std::mt19937 &random, std::chrono::microseconds wholeRun) {
    static const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGHUP, SIGKILL};
    const int signal = kSignals[std::uniform_int_distribution<size_t>(0, std::size(kSignals) - 1)(random)];
    const auto span = wholeRun.count() + wholeRun.count() / 10 + 1;
    return {signal, std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span)(random))};
}

// Runs argv, sends the interrupt's signal at its moment (unless the run has ended) and waits for the end.
inline void runInterrupted(const std::vector<std::string> &argv, const std::string &workingDirectory,
                           const Interrupt &interrupt) {
    const pid_t pid = startQuietly(argv, workingDirectory);
    std::this_thread::sleep_for(interrupt.after);
    kill(pid, interrupt.signal);
    int status = 0;
    waitpid(pid, &status, 0);
}

inline std::string wholeFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void replaceFile(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs argv, which writes target, once whole and then 50 times stopped at random moments, each time from
// target holding `before`: every stopped run must leave target alone in its folder, holding `before` or
// what the whole run wrote.
inline void checkInterruptedRuns(const std::vector<std::string> &argv, const std::string &workingDirectory,
                                 const std::filesystem::path &target, const std::string &before) {
    replaceFile(target, before);
    const auto wholeRun = wholeRunTime(argv, workingDirectory);
    const std::string after = wholeFile(target);
    ASSERT_NE(after, before) << "the whole run did not write " << target;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int run = 0; run < 50; ++run) {
        const auto interrupt = randomInterrupt(random, wholeRun);
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(interrupt.signal) + " after " +
                     std::to_string(interrupt.after.count()) + " us");
        replaceFile(target, before);
        runInterrupted(argv, workingDirectory, interrupt);
        std::vector<std::filesystem::path> left;
        for (const auto &entry : std::filesystem::directory_iterator(target.parent_path()))
            left.push_back(entry.path());
        ASSERT_EQ(left, std::vector<std::filesystem::path>{target});
        const std::string now = wholeFile(target);
        ASSERT_TRUE(now == before || now == after) << "a file of " << now.size() << " bytes";
    }
}

} // namespace testing_support
