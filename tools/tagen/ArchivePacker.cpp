#include "tagen/ArchivePacker.h"

#include "hpiutil/hpiutil.h"

#include <limits>
#include <stdexcept>

namespace tagen {

void ArchivePacker::add(const std::string &innerPath, std::vector<uint8_t> bytes)
{
    m_files.emplace_back(innerPath, std::move(bytes));
}

void ArchivePacker::write() const
{
    const std::string path = m_path.string();
    auto fail = [&](const std::string &what) { throw std::runtime_error(path + ": " + what); };
    const uint32_t pack = HPICreate(path.c_str(), nullptr);
    if (pack == 0)
        fail("cannot start the archive");
    bool ok = HPISetEncryption(pack, m_headerKey, 1) != 0;
    for (const auto &[inner, bytes] : m_files) {
        if (!ok)
            break;
        ok = bytes.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
             HPIAddFileFromMemory(pack, inner.c_str(), reinterpret_cast<const char *>(bytes.data()),
                                  int32_t(bytes.size())) != 0;
    }
    // Packing releases the handle in every case, so it runs even after a failed add.
    const bool packed = HPIPackArchive(pack, ok ? m_method : HPI_METHOD_STORED) != 0;
    if (!ok || !packed) {
        std::filesystem::remove(m_path);
        fail("cannot write the archive");
    }
}

} // namespace tagen
