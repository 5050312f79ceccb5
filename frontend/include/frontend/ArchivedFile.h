#pragma once
// One file of an open archive, read whole into memory through the archive library.
#include <QByteArray>

#include <cstdint>
#include <optional>

#include "hpiutil/Archive.h"

// The file's bytes, or none when the archive has no such file, it is broken, or it is larger than
// maximumSize (archives come from anywhere).
std::optional<QByteArray> ReadArchivedFile(const prospectra::Archive &archive, const QByteArray &innerPath, int32_t maximumSize);
