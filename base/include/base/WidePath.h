#pragma once
// Paths are UTF-8 inside the programs and the libraries; the Win32 calls take them as UTF-16. These convert
// at those edges, and only the Windows build has them.
#include <string>

namespace prospectra {

// A UTF-8 path as Windows takes it. Bytes that are not UTF-8 become U+FFFD, which names no file.
std::wstring widePath(const std::string &utf8);
// widePath() for a call that opens, makes or moves a file: a path too long for Windows' 260-character
// limit becomes absolute with the "\\?\" prefix, under which the file calls take up to 32767 characters,
// instead of failing or, worse, being cut.
std::wstring wideFilePath(const std::string &utf8);
// A path from Windows as UTF-8.
std::string utf8Path(const std::wstring &wide);

} // namespace prospectra
