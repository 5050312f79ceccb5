#pragma once
// One file of an open archive, read whole into memory through the archive library.
#include <QByteArray>

#include <cstdint>
#include <optional>

// The file's bytes, or none when the archive has no such file, it is broken, or it is larger than
// maximumSize (archives come from anywhere).
std::optional<QByteArray> ReadArchivedFile(uint32_t archive, const QByteArray &innerPath, int32_t maximumSize);
