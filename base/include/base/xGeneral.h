#pragma once
// The console program's one error type: a message naming where the error arose, ": ", then what went wrong.
#include <stdexcept>
#include <string>

class xGeneral : public std::runtime_error {
public:
    xGeneral(const std::string &origin, const std::string &message)
        : std::runtime_error(origin + ": " + message) {}
    // For the few errors that name no origin ("Out of memory").
    explicit xGeneral(const std::string &whole) : std::runtime_error(whole) {}
};
