#pragma once
// A fresh, unique temporary folder for one test, removed with everything in it afterwards.
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

class TempDir {
public:
    // A folder that did not exist before is the test's alone: create_directory tells whether it made it or
    // found it, so two tests that draw the same name cannot share it.
    TempDir() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device entropy;
        std::mt19937_64 draw(entropy());
        const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = "prospectra-test-";
            for (int k = 0; k < 8; ++k)
                name += letters[draw() % (sizeof letters - 1)];
            std::error_code error;
            if (std::filesystem::create_directory(base / name, error)) {
                m_path = base / name;
                return;
            }
            if (error)
                break;
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return m_path; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
