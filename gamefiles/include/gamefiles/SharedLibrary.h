#pragma once
// A shared library loaded at run time and its symbols looked up by name: how the console program binds
// the archive library.
#include <memory>
#include <string>

namespace prospectra {

class SharedLibrary {
public:
    // Looks for fileName first beside the running executable, then through the normal library search.
    // A name holding a "/" is loaded as it stands. Null when nothing could be loaded.
    static std::unique_ptr<SharedLibrary> load(const std::string &fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // Null when the library has no such symbol.
    void *symbol(const char *name) const;

private:
    explicit SharedLibrary(void *handle) : m_handle(handle) {}
    void *m_handle;
};

} // namespace prospectra
