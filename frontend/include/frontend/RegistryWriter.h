#pragma once
// The one registry value the front-end writes. There is no registry here: values live in the registry
// file whose format base/RegistryFile.h holds, and which the archive library reads back.
#include <QString>

#include "base/RegistryFile.h"

// A name of the registry file's format, as text.
inline QString RegistryName(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// The machine-wide hive, HKEY_LOCAL_MACHINE.
inline const QString HiveLocalMachine = RegistryName(base::kMachineHive);

// The registry file's path for the present environment.
QString RegistryFilePath();

// Creates or opens the key and sets the string value, keeping every other section and value; the
// file is replaced atomically. Failures are not reported, as on the original platform.
void SaveRegistryString(const QString &hive, const QString &keyPath, const QString &valueName, const QString &text);
