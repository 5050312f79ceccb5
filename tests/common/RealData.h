#pragma once
// The community's game data lies beside the repository (../shared/realdata), not in it: a clone elsewhere
// has none, and the tests that read it skip instead of failing.
#include <filesystem>

#define SKIP_WITHOUT_REALDATA()                                                                            \
    do {                                                                                                   \
        if (!std::filesystem::is_directory(PROSPECTRA_REALDATA_DIR))                                       \
            GTEST_SKIP() << "no community data at " PROSPECTRA_REALDATA_DIR;                               \
    } while (false)
