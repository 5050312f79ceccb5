/*
 * Saves and loads string values in the registry file, leaving its path, key form and text format
 * to the prospectra functions. Saving is a full cycle of reading, changing and replacing the file,
 * whereas loading only reads it.
 */
#include "frontend/RegistryWriter.h"

#include "base/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace prospectra;

QString RegistryFilePath()
{
    return QString::fromStdString(prospectra::registryFilePath());
}

void SaveRegistryString(const QString &hive, const QString &keyPath, const QString &valueName, const QString &text)
{
    const QString path = RegistryFilePath();
    // Stays empty when there is no file yet, so the first value is added to an empty text.
    QByteArray old;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        old = file.readAll();
    const auto updated = prospectra::withRegistryValue(old.toStdString(),
                                                 prospectra::registryKey(hive.toStdString(), keyPath.toStdString()),
                                                 valueName.toStdString(), text.toStdString());
    // Without an updated text nothing is written, and the file stays as it was.
    if (!updated)
        return;
    // Comes before the save file is opened, as that does not create missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(updated->data(), qint64(updated->size()));
    file.commit();
}

QString LoadRegistryString(const QString &hive, const QString &keyPath, const QString &valueName)
{
    QFile file(RegistryFilePath());
    // A file that cannot be opened gives a null string, with no error reported.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = file.readAll();
    // The view only points into text, which therefore has to outlive the call.
    return QString::fromStdString(prospectra::registryValue(std::string_view(text.constData(), size_t(text.size())),
                                                      prospectra::registryKey(hive.toStdString(), keyPath.toStdString()),
                                                      valueName.toStdString()));
}
