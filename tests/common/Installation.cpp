/*
 * Sets up the folders, registry file and current directory that a test runs in, with helpers to
 * write archives and files and to read results back. The constructor lays out the tree first, then
 * writes the registry, and moves the process into the work folder last. The current directory and
 * the environment belong to the whole process, so a second installation alive at the same time has
 * to end before the first. The destructor only steps back out; the members then restore the
 * environment and remove the tree.
 */
#include "tests/common/Installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/RegistryFile.h"
#include "hpiutil/Archive.h"

using namespace prospectra;

namespace fs = std::filesystem;

// m_home takes its root from m_dir, so m_dir has to stay declared before it in the class.
Installation::Installation(bool recordGameDir) : m_home(m_dir.path()) {
    m_top = m_dir.path().string();
    m_gameDir = m_top + "/game";
    m_workDir = m_top + "/work";
    fs::create_directories(m_gameDir);
    fs::create_directories(m_workDir);
    fs::create_directories(m_home.registryFile().parent_path());
    // Without a recorded game directory the registry still exists and holds the key's section
    // line, just no entry below it.
    const std::string registry =
        recordGameDir ? prospectra::gameDirectoryRecord(m_gameDir)
                      : prospectra::registrySectionLine(prospectra::registryKey(prospectra::kMachineHive, prospectra::kGameKeyPath)) + "\n";
    writeFile(m_home.registryFile().string(), registry);
    m_formerDir = fs::current_path().string();
    fs::current_path(m_workDir);
}

Installation::~Installation() {
    // The body runs before the members are destroyed, so the process has left the work folder by
    // the time m_dir deletes it. The error code keeps a vanished former directory from throwing
    // out of a destructor.
    std::error_code ec;
    fs::current_path(m_formerDir, ec);
}

void Installation::writeArchive(const std::string &path, const std::vector<ArchiveFile> &files, int method) {
    prospectra::ArchiveBuild build = prospectra::ArchiveBuild::create(path);
    // A failed ASSERT returns from this function only: the test is marked as failed, but its
    // caller carries on.
    ASSERT_TRUE(build) << path;
    for (const ArchiveFile &file : files)
        ASSERT_TRUE(build.addFileFromMemory(file.innerPath.c_str(), file.content.data(), int32_t(file.content.size())))
            << file.innerPath;
    ASSERT_TRUE(build.pack(method)) << path;
}

void Installation::writeFile(const std::string &path, const std::string &content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string Installation::readFile(const std::string &path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Installation::tempFilesLeft() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(m_workDir)) {
        std::string name = entry.path().filename().string();
        // Archived files are read in memory: no extraction file may ever show up beside a run.
        if (name.starts_with("_$HPI_TempExtractionFile_"))
            names.push_back(name);
    }
    return names;
}
