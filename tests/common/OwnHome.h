#pragma once
// Environment variables changed for one test and put back as they were afterwards, and on top of that a
// home of the test's own: a test that expects no game must not find the developer's own, in ~/.wine, in
// a Steam library or in ~/.config/prospectra/registry.ini. Child processes started meanwhile inherit it.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The C library's environment, which child processes inherit; Windows has no setenv, and there an empty
// value removes the variable.
inline void setVariable(const std::string &name, const std::string &value) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unsetVariable(const std::string &name) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), "");
#else
    ::unsetenv(name.c_str());
#endif
}

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setVariable(it->first, *it->second);
            else
                unsetVariable(it->first);
        }
    }

    void set(const std::string &name, const std::string &value) {
        save(name);
        setVariable(name, value);
    }
    void unset(const std::string &name) {
        save(name);
        unsetVariable(name);
    }

private:
    // Only the value from before the first change counts.
    void save(const std::string &name) {
        for (const auto &saved : m_saved)
            if (saved.first == name)
                return;
        const char *value = ::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// HOME and the XDG folders point below root ("home", "config", "data", "cache", "state"), and WINEPREFIX
// is unset; on Windows APPDATA is the configuration folder. The home and configuration folders are made; the others are left to whoever writes there.
class OwnHome : public ScopedEnvironment {
public:
    explicit OwnHome(const std::filesystem::path &root) : m_root(root) {
        std::filesystem::create_directories(home());
        std::filesystem::create_directories(config());
        set("HOME", home().string());
        set("XDG_CONFIG_HOME", config().string());
        set("XDG_DATA_HOME", data().string());
        set("XDG_CACHE_HOME", (m_root / "cache").string());
        set("XDG_STATE_HOME", (m_root / "state").string());
        unset("WINEPREFIX");
#ifdef _WIN32
        set("APPDATA", config().string()); // where a Windows program keeps its settings
#endif
    }

    std::filesystem::path home() const { return m_root / "home"; }
    std::filesystem::path config() const { return m_root / "config"; }
    std::filesystem::path data() const { return m_root / "data"; }
    // The registry file that GetTADirectory reads first.
    std::filesystem::path registryFile() const { return config() / "prospectra" / "registry.ini"; }

private:
    std::filesystem::path m_root;
};

} // namespace testing_support
