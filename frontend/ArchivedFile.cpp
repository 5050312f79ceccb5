#include "frontend/ArchivedFile.h"

#include "hpiutil/hpiutil.h"

std::optional<QByteArray> ReadArchivedFile(uint32_t archive, const QByteArray &innerPath, int32_t maximumSize) {
    char *data = HPIOpenFile(archive, innerPath.constData());
    if (!data)
        return std::nullopt;
    // The library hands out the whole file without its size: read one byte past the limit to see
    // whether it holds more.
    QByteArray bytes(qsizetype(maximumSize) + 1, Qt::Uninitialized);
    const int32_t read = HPIGet(bytes.data(), data, 0, maximumSize + 1);
    HPICloseFile(data);
    if (read < 0 || read > maximumSize)
        return std::nullopt;
    bytes.truncate(read);
    return bytes;
}
