#include "frontend/ArchivedFile.h"

#include <algorithm>

std::optional<QByteArray> ReadArchivedFile(const prospectra::Archive &archive, const QByteArray &innerPath,
                                           int32_t maximumSize) {
    const prospectra::ArchivedFile file = archive.openFile(innerPath.constData());
    if (!file)
        return std::nullopt;
    // The library hands out the whole file without its size: read piece by piece, up to one byte past the
    // limit to see whether it holds more, so that a generous limit costs no memory for a small file.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    const qsizetype limit = qsizetype(maximumSize) + 1;
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        const qsizetype want = std::min(kPiece, limit - at);
        bytes.resize(at + want);
        const int32_t read = file.get(bytes.data() + at, int32_t(at), int32_t(want));
        bytes.truncate(at + std::max(read, int32_t(0)));
        if (read < want || bytes.size() >= limit)
            break;
    }
    if (bytes.size() > maximumSize)
        return std::nullopt;
    return bytes;
}
