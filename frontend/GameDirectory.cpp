#include "frontend/GameDirectory.h"

#include "frontend/RegistryWriter.h"

#include <QFile>

#include "hpiutil/hpiutil.h"

QByteArray TextOfSpaceBuffer(const QByteArray &buffer)
{
    const int nul = buffer.indexOf('\0');
    if (nul >= 0)
        return buffer.left(nul);
    QByteArray text = buffer;
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

QString QueryGameDirectory()
{
    // The library may write up to its name-buffer size; one more byte keeps a space after any text.
    QByteArray buffer(HPI_MAX_NAME + 1, ' ');
    GetTADirectory(buffer.data());
    return QFile::decodeName(TextOfSpaceBuffer(buffer));
}

void SaveGameDirectory(const QString &directory)
{
    SaveRegistryString(HiveLocalMachine, GameDirectoryKey, GameDirectoryValue, directory);
}
