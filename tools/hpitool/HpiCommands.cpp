#include "HpiCommands.h"

#include "hpiutil/hpiutil.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void fail(const std::string &message)
{
    std::cerr << "hpitool: " << message << std::endl;
}

class OpenArchive {
public:
    explicit OpenArchive(const std::string &path) : m_handle(HPIOpen(path.c_str())) {}
    ~OpenArchive()
    {
        if (m_handle)
            HPIClose(m_handle);
    }
    OpenArchive(const OpenArchive &) = delete;
    OpenArchive &operator=(const OpenArchive &) = delete;
    uint32_t handle() const { return m_handle; }

private:
    uint32_t m_handle;
};

struct ListedFile {
    std::string path;
    int32_t size;
};

std::vector<ListedFile> allFiles(uint32_t hpi)
{
    std::vector<ListedFile> files;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = 0; (next = HPIGetFiles(hpi, next, name, &type, &size)) != 0;)
        files.push_back({name, size});
    return files;
}

// The archive's inner path as a relative path on disk, or nothing when a component could climb out of
// the destination folder or name something else than a plain file.
bool diskPath(const std::string &innerPath, fs::path &relative)
{
    relative.clear();
    size_t pos = 0;
    while (pos <= innerPath.size()) {
        size_t end = std::min(innerPath.find('\\', pos), innerPath.size());
        std::string part = innerPath.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
            return false;
        relative /= part;
    }
    return !relative.empty();
}

bool extractOne(uint32_t hpi, const std::string &innerPath, const fs::path &folder)
{
    fs::path relative;
    if (!diskPath(innerPath, relative)) {
        fail("refusing unsafe inner path '" + innerPath + "'");
        return false;
    }
    fs::path target = folder / relative;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        fail("cannot create folder " + target.parent_path().string() + ": " + error.message());
        return false;
    }
    if (!HPIExtractFile(hpi, innerPath.c_str(), target.c_str())) {
        fail("cannot extract '" + innerPath + "' to " + target.string());
        return false;
    }
    return true;
}

std::string innerPathOf(const fs::path &relative)
{
    std::string inner;
    for (const fs::path &part : relative) {
        if (!inner.empty())
            inner += '\\';
        inner += part.string();
    }
    return inner;
}

bool addEntry(uint32_t pack, const fs::directory_entry &entry, const fs::path &folder, const fs::path &skip)
{
    std::string inner = innerPathOf(entry.path().lexically_relative(folder));
    std::error_code error;
    if (entry.is_directory(error)) {
        if (HPICreateDirectory(pack, inner.c_str()))
            return true;
    } else if (entry.is_regular_file(error)) {
        if (!skip.empty() && fs::equivalent(entry.path(), skip, error))
            return true; // the archive being replaced, when it lies in the folder
        if (HPIAddFile(pack, inner.c_str(), entry.path().c_str()))
            return true;
    } else {
        fail("skipping " + entry.path().string() + ": not a file or folder");
        return true;
    }
    fail("cannot add " + entry.path().string() + " as '" + inner + "'");
    return false;
}

} // namespace

int listArchive(const std::string &archive)
{
    OpenArchive hpi(archive);
    if (!hpi.handle()) {
        fail("cannot open archive " + archive);
        return 1;
    }
    for (const ListedFile &file : allFiles(hpi.handle()))
        std::printf("%10d  %s\n", int(file.size), file.path.c_str());
    return 0;
}

int extractArchive(const std::string &archive, const std::string &folder, const std::vector<std::string> &innerPaths)
{
    OpenArchive hpi(archive);
    if (!hpi.handle()) {
        fail("cannot open archive " + archive);
        return 1;
    }
    std::vector<std::string> wanted = innerPaths;
    if (wanted.empty())
        for (const ListedFile &file : allFiles(hpi.handle()))
            wanted.push_back(file.path);
    int status = 0;
    for (const std::string &inner : wanted)
        if (!extractOne(hpi.handle(), inner, folder))
            status = 1;
    return status;
}

int packFolder(const std::string &folder, const std::string &archive, const ToolOptions &options)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fail("not a folder: " + folder);
        return 1;
    }
    uint32_t pack = HPICreate(archive.c_str(), nullptr);
    if (!pack || !HPISetEncryption(pack, options.key, options.encryptChunks ? 1 : 0)) {
        fail("cannot start archive " + archive);
        return 1;
    }
    fs::path skip = fs::exists(archive, error) ? fs::path(archive) : fs::path();
    bool ok = true;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; ok && !error && it != end; it.increment(error))
        ok = addEntry(pack, *it, folder, skip);
    if (error) {
        fail("cannot read folder " + folder + ": " + error.message());
        ok = false;
    }
    if (!ok) {
        HPIPackArchive(pack, -1); // releases the build handle without writing anything
        return 1;
    }
    if (!HPIPackArchive(pack, options.method)) {
        fail("cannot write archive " + archive);
        return 1;
    }
    return 0;
}
