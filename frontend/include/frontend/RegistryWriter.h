#pragma once
// The registry values the front-end writes: the game directory, and the options it remembers. There is no
// registry here: values live in the registry file whose format base/RegistryFile.h holds, and which the
// archive library reads back.
#include <QString>

#include "base/RegistryFile.h"

// A name of the registry file's format, as text.
inline QString RegistryName(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// The machine-wide hive, HKEY_LOCAL_MACHINE.
inline const QString HiveLocalMachine = RegistryName(prospectra::kMachineHive);

// The user's hive, HKEY_CURRENT_USER, and the key of the options the front-end remembers.
inline const QString HiveCurrentUser = QStringLiteral("HKEY_CURRENT_USER");
inline const QString OptionsKey = QStringLiteral("Software\\Prospectra\\Visual Prospectra");
// Options > Terrain in colour: "1" when on.
inline const QString TerrainColourValue = QStringLiteral("TerrainInColour");
// Options > Movement class: the chosen class's name, empty for every land cell.
inline const QString MoveClassValue = QStringLiteral("MoveClass");

// The registry file's path for the present environment.
QString RegistryFilePath();

// Creates or opens the key and sets the string value, keeping every other section and value; the
// file is replaced atomically. Failures are not reported, as on the original platform.
void SaveRegistryString(const QString &hive, const QString &keyPath, const QString &valueName, const QString &text);
// The string value, or an empty text when the file, the key or the value is missing.
QString LoadRegistryString(const QString &hive, const QString &keyPath, const QString &valueName);
