/*
 * Collects files in memory under their inner paths and writes them all to one archive in a single
 * call. No more files are taken after the first failure, and a failure while filling or packing
 * removes the output and throws with the archive path in the message.
 */
#include "tagen/ArchivePacker.h"

#include "hpiutil/Archive.h"

#include <limits>
#include <stdexcept>

using namespace prospectra;

namespace prospectra {

void ArchivePacker::add(const std::string &innerPath, std::vector<uint8_t> bytes)
{
    m_files.emplace_back(innerPath, std::move(bytes));
}

void ArchivePacker::write() const
{
    const std::string path = m_path.string();
    auto fail = [&](const std::string &what) { throw std::runtime_error(path + ": " + what); };
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(path);
    if (!pack)
        fail("cannot start the archive");
    bool ok = pack.setEncryption(m_headerKey, true);
    for (const auto &[inner, bytes] : m_files) {
        if (!ok)
            break;
        // The size test comes first, so the cast to int32_t only runs on sizes it can hold.
        ok = bytes.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
             pack.addFileFromMemory(inner.c_str(), reinterpret_cast<const char *>(bytes.data()), int32_t(bytes.size()));
    }
    const bool packed = pack.pack(ok ? m_method : HPI_METHOD_STORED);
    if (!ok || !packed) {
        std::filesystem::remove(m_path);
        fail("cannot write the archive");
    }
}

} // namespace prospectra
