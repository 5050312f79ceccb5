#pragma once
// Small game installations for the front-end's tests, built with the archive library.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Writes an archive holding a few bytes under each inner path (backslashes). False on failure.
bool WriteArchive(const QString &path, const QStringList &innerFiles);
// Writes an archive holding each inner path (backslashes) with its bytes. False on failure.
bool WriteArchiveFiles(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files);
// The first bytes of a map's .tnt: the header up to its width and height in cells.
QByteArray TntHeaderStart(int width, int height);
// Writes a file with the given bytes. False on failure.
bool WriteBytes(const QString &path, const QByteArray &bytes);
// An uncompressed 24-bit TGA picture, bottom row first, as the console program writes it.
QByteArray TgaPicture(int width, int height);
