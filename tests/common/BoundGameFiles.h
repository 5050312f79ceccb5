#pragma once
// The game files with the archive library bound, for a test that has nothing to test without them: a
// library that cannot be bound fails the test with the error's text.
#include <string>

#include "gamefiles/GameFiles.h"
#include "tests/common/Must.h"

inline prospectra::GameFiles boundGameFiles(const std::string &library = prospectra::GameFiles::libraryFileName()) {
    return must(prospectra::GameFiles::bind(library));
}
