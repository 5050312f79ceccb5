#pragma once
// A small game installation for tests, in a unique temporary folder: a game directory recorded in a
// registry file of its own, in a home of its own (HOME and XDG_CONFIG_HOME point there, so no game of the
// developer's is found), a working directory that the test runs in, and archives written with the archive
// library itself.
#include <string>
#include <utility>
#include <vector>

#include "tests/common/OwnHome.h"
#include "tests/common/TempDir.h"

struct ArchiveFile {
    std::string innerPath; // backslashes
    std::string content;
};

class Installation {
public:
    // recordGameDir false leaves the registry without a game directory.
    explicit Installation(bool recordGameDir = true);
    ~Installation(); // back to the former working directory, everything removed
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    const std::string &top() const { return m_top; }
    const std::string &gameDir() const { return m_gameDir; }
    const std::string &workDir() const { return m_workDir; }

    // Writes an archive with the library (method 2 unless told otherwise); the path is used as it stands.
    static void writeArchive(const std::string &path, const std::vector<ArchiveFile> &files, int method = 2);
    static void writeFile(const std::string &path, const std::string &content);
    static std::string readFile(const std::string &path);
    // Names in the working directory that start with the temporary extraction prefix.
    std::vector<std::string> tempFilesLeft() const;

private:
    TempDir m_dir;
    testing_support::OwnHome m_home;
    std::string m_top, m_gameDir, m_workDir, m_formerDir;
};
