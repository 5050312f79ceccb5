/*
 * Gathers the tree of directories and files that is to become an archive and hands it to
 * ArchiveWriter when pack is called. The methods that change or write the tree take the mutex;
 * directory and fileNode take no lock themselves and must be called with it held. Both find their
 * place from the root by inner path, matching names without regard to case and creating what is
 * missing. Parents own their children, so the node pointers passed around are borrowed.
 */
#include "hpiutil/ArchiveBuilder.h"

#include "hpiutil/ArchiveFile.h"
#include "hpiutil/ArchiveWriter.h"
#include "hpiutil/hpiutil.h"

namespace prospectra {

namespace {

// Splits an inner path at backslashes; empty components (doubled or edge separators) are dropped.
std::vector<std::string_view> components(std::string_view path)
{
    // The parts are views into the path and live no longer than it does; fileNode also relies on
    // them pointing into it.
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > pos)
            parts.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

BuildNode *child(BuildNode &dir, std::string_view name)
{
    for (auto &node : dir.children)
        if (sameNameIgnoringCase(node->name, name))
            return node.get();
    return nullptr;
}

bool validName(std::string_view name)
{
    // "." and ".." would let an extracting tool climb out of its destination folder.
    return !name.empty() && name.size() < HPI_MAX_NAME && name != "." && name != "..";
}

// The readers hand out whole inner paths in name buffers; a longer path would be listed cut and could not
// be asked for again.
bool fitsNameBuffer(const std::vector<std::string_view> &parts)
{
    // The separators count too: a\b\c needs 3 + 2 = 5 characters. Staying below HPI_MAX_NAME
    // leaves room for a terminating NUL.
    size_t length = parts.empty() ? 0 : parts.size() - 1;
    for (std::string_view part : parts)
        length += part.size();
    return length < HPI_MAX_NAME;
}

} // namespace

ArchiveBuilder::ArchiveBuilder(std::string archivePath) : m_path(std::move(archivePath))
{
    m_root.isDirectory = true;
}

BuildNode *ArchiveBuilder::directory(std::string_view innerDir)
{
    // An empty path has no parts and gives the root itself.
    BuildNode *current = &m_root;
    std::vector<std::string_view> parts = components(innerDir);
    if (!fitsNameBuffer(parts))
        return nullptr;
    for (std::string_view part : parts) {
        if (!validName(part))
            return nullptr;
        BuildNode *next = child(*current, part);
        if (!next) {
            auto node = std::make_unique<BuildNode>();
            node->name = std::string(part);
            node->isDirectory = true;
            next = node.get();
            current->children.push_back(std::move(node));
        }
        // A file already has this name, and a file cannot hold children.
        if (!next->isDirectory)
            return nullptr;
        current = next;
    }
    return current;
}

BuildNode *ArchiveBuilder::fileNode(std::string_view innerPath)
{
    std::vector<std::string_view> parts = components(innerPath);
    if (parts.empty() || !validName(parts.back()) || !fitsNameBuffer(parts))
        return nullptr;
    // The parent is everything before the last name: for maps\a.tnt that is maps\, whose trailing
    // separator is dropped when directory splits it.
    std::string_view parentPath = innerPath.substr(0, size_t(parts.back().data() - innerPath.data()));
    BuildNode *parent = directory(parentPath);
    if (!parent)
        return nullptr;
    BuildNode *node = child(*parent, parts.back());
    if (node)
        return node->isDirectory ? nullptr : node; // adding a file twice keeps the later one
    auto created = std::make_unique<BuildNode>();
    created->name = std::string(parts.back());
    node = created.get();
    parent->children.push_back(std::move(created));
    return node;
}

bool ArchiveBuilder::createDirectory(std::string_view innerDir)
{
    std::lock_guard lock(m_mutex);
    return directory(innerDir) != nullptr;
}

bool ArchiveBuilder::addFile(std::string_view innerPath, std::string sourcePath)
{
    std::lock_guard lock(m_mutex);
    BuildNode *node = fileNode(innerPath);
    if (!node)
        return false;
    // A node keeps one source: setting the path drops the bytes of an earlier addMemory, which
    // clears the path in its turn.
    node->sourcePath = std::move(sourcePath);
    node->memory.clear();
    return true;
}

bool ArchiveBuilder::addMemory(std::string_view innerPath, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    BuildNode *node = fileNode(innerPath);
    if (!node)
        return false;
    node->sourcePath.clear();
    node->memory = std::move(bytes);
    return true;
}

void ArchiveBuilder::setEncryption(uint32_t headerKey, bool encryptChunks)
{
    std::lock_guard lock(m_mutex);
    // Only the low byte of the key is kept: 0x17D becomes 0x7D.
    m_headerKey = headerKey & 255;
    m_encryptChunks = encryptChunks;
}

bool ArchiveBuilder::pack(int method)
{
    std::lock_guard lock(m_mutex);
    // Checked before the cast to uint8_t, which would turn 256 into 0.
    if (method < 0 || method > 2)
        return false;
    ArchiveWriter writer(m_path, uint8_t(method), m_headerKey, m_encryptChunks);
    return writer.write(m_root);
}

} // namespace prospectra
