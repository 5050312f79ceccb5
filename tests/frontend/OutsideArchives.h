#pragma once
// What the front-end's start-up tests run it on: the two archives it hides while it runs, each holding a
// map, and a wait for the hiding to happen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "hpiutil/Archive.h"

inline void writeMapArchive(const std::filesystem::path &path) {
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(path);
    ASSERT_TRUE(pack);
    const std::string bytes(64, '\0');
    ASSERT_TRUE(pack.addFileFromMemory("maps\\Tamec.tnt", bytes.data(), int32_t(bytes.size())));
    ASSERT_TRUE(pack.pack(HPI_METHOD_ZLIB));
}

// True once `path` exists; false after about ten seconds without it.
inline bool waitFor(const std::filesystem::path &path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(path);
}
