#pragma once
// How every library reports a failure: as a value that the caller must look at, never by ending the process,
// printing or throwing. Only a program's entry file turns an Error into a message and an exit status.
//
// Result<T> follows std::expected's names (has_value, value, error, operator*, operator->) so that it can
// become std::expected once every compiler the project builds with has it; the fuzzers' clang does not yet.
#include <string>
#include <utility>
#include <variant>

namespace prospectra {

struct Error {
    // Where the error arose, for the message: a reader's name or a file name; empty for errors that name no
    // origin ("Out of memory").
    std::string origin;
    std::string message;

    // The one line a program shows: "origin: message", or the message alone.
    std::string text() const { return origin.empty() ? message : origin + ": " + message; }
    bool operator==(const Error &) const = default;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Reading the value of a failure, or the error of a success, is a programming fault: it throws
    // std::bad_variant_access rather than reading garbage.
    T &value() & { return std::get<0>(m_state); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const Error &error() const { return std::get<1>(m_state); }

    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::variant<T, Error> m_state;
};

// A step that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool has_value() const { return !m_failed; }
    explicit operator bool() const { return has_value(); }
    const Error &error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

} // namespace prospectra
