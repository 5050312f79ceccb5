#pragma once
// The profile picture file: an uncompressed 24-bit TGA picture that reads and writes itself, with the
// overwrite check and its console question.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include "imaging/Image.h"

namespace base {
class ReplacingFile;
}

class TGAFile : public Image {
public:
    static constexpr size_t kHeaderSize = 18;

    // The overwrite question is read from answers and asked, like "Aborted.", on console.
    explicit TGAFile(std::istream &answers = std::cin, std::ostream &console = std::cout);
    TGAFile(const TGAFile &) = delete;
    TGAFile &operator=(const TGAFile &) = delete;

    // False, silently, when the file cannot be opened; xGeneral (origin: the file name) on a bad file.
    bool read(const std::string &name);
    // Writes after the overwrite check; prints "Aborted." and returns false when the user declines. The picture
    // replaces the target only once complete, so a failed or interrupted write never destroys the picture
    // that was there nor leaves a partial one beside it.
    // True once the picture is written.
    bool write(const std::string &name);
    // Yes without asking for overwriteAll, an allowed name, or a file that cannot be opened; otherwise the
    // question. Input that ends before a valid answer means no.
    bool mayOverwrite(const std::string &name);
    void allowOverwrite(const std::string &name) { m_mayOverwrite.insert(name); }

    // The picture as a later run reads it back from the file write() makes: every channel through its
    // stored byte, and nothing else of the picture kept. Several surveys of one map go from one to the
    // next this way without the file.
    void settle();

    const std::array<uint8_t, kHeaderSize> &header() const { return m_header; }

    // When set, existing files are replaced without asking (--yes, or the answer a).
    bool overwriteAll = false;

private:
    bool writeAll(base::ReplacingFile &out) const;

    std::array<uint8_t, kHeaderSize> m_header{};
    std::set<std::string> m_mayOverwrite;
    std::istream *m_answers;
    std::ostream *m_console;
};
