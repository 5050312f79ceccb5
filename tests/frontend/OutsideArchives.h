#pragma once
// What the front-end's start-up tests run it on: the two archives it hides while it runs, each holding a
// map, and a wait for the hiding to happen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "hpiutil/hpiutil.h"

inline void writeMapArchive(const std::filesystem::path &path) {
    const uint32_t pack = HPICreate(path.c_str(), nullptr);
    ASSERT_NE(pack, 0u);
    const std::string bytes(64, '\0');
    ASSERT_NE(HPIAddFileFromMemory(pack, "maps\\Tamec.tnt", bytes.data(), int32_t(bytes.size())), 0);
    ASSERT_NE(HPIPackArchive(pack, HPI_METHOD_ZLIB), 0);
}

// True once `path` exists; false after about ten seconds without it.
inline bool waitFor(const std::filesystem::path &path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(path);
}
