/*
 * Writes small input files for tests: archives packed with zlib, the start of a map header, and
 * plain TGA pictures. The two header makers only return bytes, which a test can put on disk with
 * WriteBytes or into an archive with WriteArchiveFiles. The writers report failure by returning
 * false, and the archive writers stop at the first file that cannot be added, before anything is
 * packed.
 */
#include "tests/common/QtGameFiles.h"

#include <QFile>

#include "hpiutil/Archive.h"

using namespace prospectra;

bool WriteArchive(const QString &path, const QStringList &innerFiles)
{
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(QFile::encodeName(path).toStdString());
    if (!pack)
        return false;
    for (const QString &inner : innerFiles) {
        // The content is derived from the path, so each differently named file has different
        // bytes: a.tnt holds "map a.tnt".
        const QByteArray bytes = "map " + inner.toUtf8();
        if (!pack.addFileFromMemory(inner.toUtf8().constData(), bytes.constData(), int32_t(bytes.size())))
            return false;
    }
    return pack.pack(HPI_METHOD_ZLIB);
}

bool WriteArchiveFiles(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files)
{
    prospectra::ArchiveBuild pack = prospectra::ArchiveBuild::create(QFile::encodeName(path).toStdString());
    if (!pack)
        return false;
    for (const auto &[inner, bytes] : files)
        if (!pack.addFileFromMemory(inner.constData(), bytes.constData(), int32_t(bytes.size())))
            return false;
    return pack.pack(HPI_METHOD_ZLIB);
}

QByteArray TntHeaderStart(int width, int height)
{
    QByteArray bytes;
    // Each field goes out as four bytes, lowest first, whatever the machine's own order: a width
    // of 64 becomes 40 00 00 00. The result is 12 bytes.
    for (const int32_t field : {0x2000, width, height})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((field >> shift) & 0xFF));
    return bytes;
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing empties an existing file, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TgaPicture(int width, int height)
{
    QByteArray header(18, '\0');
    header[2] = 2;                       // uncompressed true-colour
    header[12] = char(width & 0xFF);     // width, little-endian
    header[13] = char(width >> 8);
    header[14] = char(height & 0xFF);    // height
    header[15] = char(height >> 8);
    header[16] = 24;                     // bits per pixel; descriptor 0: bottom row first
    // Three bytes a pixel with no row padding, all 0x40, give an even dark grey: a 2 by 2 picture
    // is 18 + 12 = 30 bytes.
    return header + QByteArray(width * height * 3, char(0x40));
}
