#pragma once
// The game directory: asked of the archive library, stored through the registry value it reads.
#include <QString>

#include "frontend/RegistryWriter.h"

inline const QString GameDirectoryKey = RegistryName(prospectra::kGameKeyPath);
inline const QString GameDirectoryValue = RegistryName(prospectra::kGameDirectoryValue);

// The library's answer, or an empty text when no installation is known.
QString QueryGameDirectory();
// Stores the user's choice exactly as given, so that the library's next answer is that choice.
void SaveGameDirectory(const QString &directory);
// The text of a name buffer that was filled with spaces before the library wrote into it: the text
// before the first NUL, or the whole buffer without its trailing spaces when it holds none.
QByteArray TextOfSpaceBuffer(const QByteArray &buffer);
