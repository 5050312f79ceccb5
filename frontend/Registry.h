#pragma once
// The one registry value the front-end writes. There is no registry here: values live in an INI-style
// file, $XDG_CONFIG_HOME/prospectra/registry.ini (~/.config when unset), one "[hive\key path]" section
// per key and one "name=value" line per value, which the archive library reads back.
#include <QString>

// The machine-wide hive, HKEY_LOCAL_MACHINE.
inline const QString HiveLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

// The registry file's path for the present environment.
QString RegistryFilePath();

// Creates or opens the key and sets the string value, keeping every other section and value; the
// file is replaced atomically. Failures are not reported, as on the original platform.
void SaveRegistryString(const QString &hive, const QString &keyPath, const QString &valueName, const QString &text);
