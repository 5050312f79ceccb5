#include "HpiCommands.h"

#include "hpiutil/Archive.h"
#include "base/FileNameRule.h"
#include "base/FolderListing.h"
#include "base/SystemPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

using namespace prospectra;

namespace prospectra {

namespace fs = std::filesystem;

namespace {

void fail(const std::string &message)
{
    std::cerr << "hpitool: " << message << std::endl;
}

struct ListedFile {
    std::string path;
    int32_t size;
};

std::vector<ListedFile> allFiles(const prospectra::Archive &hpi)
{
    std::vector<ListedFile> files;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    for (int32_t next = 0; (next = hpi.getFiles(next, name, &type, &size)) != 0;)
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
        relative /= filePath(part);
    }
    return !relative.empty();
}

// An entry of the archive's tree, with the inner path its directories add up to.
struct TreeEntry {
    std::string path;
    int32_t number;
    bool isDirectory;
    bool hasContents = false;
};

// The tree walked entry by entry rather than looked up by path: directories whose names differ only in case
// are told apart only there.
std::vector<TreeEntry> walkTree(const prospectra::Archive &hpi)
{
    std::vector<TreeEntry> tree;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0, parent = -1;
    for (int32_t number = 0, next; (next = hpi.getEntries(number, name, &type, &size, &parent)) != 0;
         number = next) {
        TreeEntry entry{name, number, type != 0};
        if (parent >= 0 && size_t(parent) < tree.size()) {
            tree[size_t(parent)].hasContents = true;
            entry.path = tree[size_t(parent)].path + '\\' + entry.path;
        }
        tree.push_back(std::move(entry));
    }
    return tree;
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// An inner path as typed: slashes separate like backslashes, and doubled or edge separators are dropped.
std::string typedInnerPath(const std::string &text)
{
    std::string path;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = std::min(text.find_first_of("\\/", pos), text.size());
        if (end > pos)
            path += (path.empty() ? "" : "\\") + text.substr(pos, end - pos);
        pos = end + 1;
    }
    return path;
}

// The entry a typed path names: the one spelt the same, else the first equal without regard to case, as the
// library's own look-up finds.
const TreeEntry *findTyped(const std::vector<TreeEntry> &tree, const std::string &path)
{
    const TreeEntry *found = nullptr;
    for (const TreeEntry &entry : tree) {
        if (entry.path == path)
            return &entry;
        if (!found && sameIgnoringCase(entry.path, path))
            found = &entry;
    }
    return found;
}

// Makes folder and its missing parents, noting those it made, outermost first.
bool makeFolders(const fs::path &folder, std::vector<fs::path> &made, std::error_code &error)
{
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        if (error || at == at.parent_path())
            break;
        missing.push_back(at);
    }
    for (auto at = missing.rbegin(); !error && at != missing.rend(); ++at)
        if (fs::create_directory(*at, error))
            made.push_back(*at);
    if (!error && !fs::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    return !error;
}

// Only folders made for a file that then failed; they hold nothing.
void removeFolders(const std::vector<fs::path> &made)
{
    std::error_code ignored;
    for (auto at = made.rbegin(); at != made.rend(); ++at)
        fs::remove(*at, ignored);
}

// Why an entry did not come out: its data cannot be read back from the archive, or else the file could not
// be written, for the reason the system gave (writeError, the errno the extraction left).
std::string extractionFailure(const prospectra::Archive &hpi, const TreeEntry &entry, int writeError)
{
    if (!hpi.openFile(entry.path.c_str()))
        return "its data in the archive is damaged";
    if (writeError == 0)
        return "the file could not be written";
    return std::error_code(writeError, std::generic_category()).message();
}

// Writes one entry to its place under folder, named by destInner: a file, or an archive directory that has
// nothing in it (those with contents come out with them).
bool extractEntry(const prospectra::Archive &hpi, const TreeEntry &entry, const std::string &destInner, const fs::path &folder)
{
    if (entry.isDirectory && entry.hasContents)
        return true;
    fs::path relative;
    if (!diskPath(destInner, relative)) {
        fail("refusing unsafe inner path '" + destInner + "'");
        return false;
    }
    // Where the system keeps some names for devices or changes them, such an entry would be written
    // somewhere else than its name says.
    if (const std::optional<std::string> problem = namesProblemHere(destInner)) {
        fail("refusing inner path '" + destInner + "': " + *problem);
        return false;
    }
    fs::path target = folder / relative;
    fs::path container = entry.isDirectory ? target : target.parent_path();
    std::vector<fs::path> made;
    std::error_code error;
    if (!makeFolders(container, made, error)) {
        fail("cannot create folder " + pathText(container) + ": " + error.message());
        removeFolders(made);
        return false;
    }
    errno = 0;
    if (!entry.isDirectory && !hpi.extractEntry(entry.number, pathText(target).c_str())) {
        fail("cannot extract '" + entry.path + "' to " + pathText(target) + ": " + extractionFailure(hpi, entry, errno));
        removeFolders(made);
        return false;
    }
    return true;
}

// A named entry under the name as typed; a directory with everything in it.
bool extractNamed(const prospectra::Archive &hpi, const std::vector<TreeEntry> &tree, const TreeEntry &named, const std::string &typed,
                  const fs::path &folder)
{
    bool ok = extractEntry(hpi, named, typed, folder);
    if (!named.isDirectory)
        return ok;
    // Depth first: everything below a directory follows it.
    const std::string prefix = named.path + '\\';
    for (size_t i = size_t(&named - tree.data()) + 1;
         i < tree.size() && tree[i].path.compare(0, prefix.size(), prefix) == 0; ++i)
        ok = extractEntry(hpi, tree[i], typed + tree[i].path.substr(named.path.size()), folder) && ok;
    return ok;
}

std::string innerPathOf(const fs::path &relative)
{
    std::string inner;
    for (const fs::path &part : relative) {
        if (!inner.empty())
            inner += '\\';
        inner += pathText(part);
    }
    return inner;
}

// Why a source file cannot be read, or nothing. The library reads the sources only while it writes the
// archive, where a failure can no longer say which file it was.
std::string unreadable(const fs::path &file)
{
    std::FILE *in = openStdioFile(pathText(file), "rb");
    if (!in)
        return std::generic_category().message(errno);
    char byte;
    errno = 0;
    bool failed = std::fread(&byte, 1, 1, in) != 1 && std::ferror(in);
    int reason = errno;
    std::fclose(in);
    return failed ? std::generic_category().message(reason ? reason : EIO) : std::string();
}

bool addEntry(const prospectra::ArchiveBuild &pack, const fs::path &path, const fs::path &folder, const fs::path &skip)
{
    std::string inner = innerPathOf(path.lexically_relative(folder));
    if (inner.size() >= HPI_MAX_NAME) {
        fail("inner path longer than " + std::to_string(HPI_MAX_NAME - 1) + " bytes, which readers cannot take: '" +
             inner + "'");
        return false;
    }
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error) {
        fail("cannot read " + pathText(path) + ": " + error.message());
        return false;
    }
    if (fs::is_directory(status)) {
        if (pack.addDirectory(inner.c_str()))
            return true;
    } else if (fs::is_regular_file(status)) {
        if (!skip.empty() && fs::equivalent(path, skip, error))
            return true; // the archive being replaced, when it lies in the folder
        if (std::string reason = unreadable(path); !reason.empty()) {
            fail("cannot read " + pathText(path) + ": " + reason);
            return false;
        }
        if (pack.addFile(inner.c_str(), pathText(path).c_str()))
            return true;
    } else {
        fail("skipping " + pathText(path) + ": not a file or folder");
        return true;
    }
    fail("cannot add " + pathText(path) + " as '" + inner + "'");
    return false;
}

// Depth first, each folder's entries in the order the system lists them; a folder reached through a link
// is added but not entered. False once an entry fails (it said why) or a folder cannot be listed (error).
bool addTree(const prospectra::ArchiveBuild &pack, const fs::path &at, const fs::path &folder, const fs::path &skip,
             std::error_code &error)
{
    for (const ListedEntry &listed : listFolder(at, error)) {
        const fs::path path = at / filePath(listed.name);
        if (!addEntry(pack, path, folder, skip))
            return false;
        if (listed.type == ListedType::directory && !listed.link && !addTree(pack, path, folder, skip, error))
            return false;
    }
    return !error;
}

} // namespace

int listArchive(const std::string &archive)
{
    const prospectra::Archive hpi = prospectra::Archive::open(archive);
    if (!hpi) {
        fail("cannot open archive " + archive);
        return 1;
    }
    // Through the stream, which shows the names' letters on a Windows console too.
    for (const ListedFile &file : allFiles(hpi)) {
        char size[16];
        std::snprintf(size, sizeof size, "%10d", int(file.size));
        std::cout << size << "  " << file.path << '\n';
    }
    return 0;
}

int extractArchive(const std::string &archive, const std::string &folder, const std::vector<std::string> &innerPaths)
{
    const prospectra::Archive hpi = prospectra::Archive::open(archive);
    if (!hpi) {
        fail("cannot open archive " + archive);
        return 1;
    }
    if (const std::optional<std::string> problem = pathProblemHere(folder)) {
        fail("cannot extract into " + folder + ": " + *problem);
        return 1;
    }
    const std::vector<TreeEntry> tree = walkTree(hpi);
    bool ok = true;
    if (innerPaths.empty())
        for (const TreeEntry &entry : tree)
            ok = extractEntry(hpi, entry, entry.path, filePath(folder)) && ok;
    for (const std::string &text : innerPaths) {
        std::string typed = typedInnerPath(text);
        const TreeEntry *named = typed.empty() ? nullptr : findTyped(tree, typed);
        if (named)
            ok = extractNamed(hpi, tree, *named, typed, filePath(folder)) && ok;
        else {
            fail("'" + text + "' not found in " + archive);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

int packFolder(const std::string &folder, const std::string &archive, const ToolOptions &options)
{
    std::error_code error;
    const fs::path source = filePath(folder);
    if (!fs::is_directory(source, error)) {
        fail("not a folder: " + folder);
        return 1;
    }
    if (const std::optional<std::string> problem = pathProblemHere(archive)) {
        fail("cannot start archive " + archive + ": " + *problem);
        return 1;
    }
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(archive);
    if (!pack || !pack.setEncryption(options.key, options.encryptChunks)) {
        fail("cannot start archive " + archive);
        return 1;
    }
    fs::path skip = fs::exists(filePath(archive), error) ? filePath(archive) : fs::path();
    bool ok = addTree(pack, source, source, skip, error);
    if (error) {
        fail("cannot read folder " + folder + ": " + error.message());
        ok = false;
    }
    if (!ok)
        return 1; // the build is given up: nothing is written
    if (!pack.pack(options.method)) {
        fail("cannot write archive " + archive);
        return 1;
    }
    return 0;
}

} // namespace prospectra
