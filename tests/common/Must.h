#pragma once
// A library's failure as the tests' own exception: a step that must succeed reads as one call, and a case
// that expects a failure catches it with the error's text, "origin: message".
#include <stdexcept>
#include <utility>

#include "base/Result.h"

struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> T must(prospectra::Result<T> result) {
    if (!result)
        throw Failed(result.error().text());
    return std::move(result).value();
}

inline void must(prospectra::Result<void> result) {
    if (!result)
        throw Failed(result.error().text());
}
