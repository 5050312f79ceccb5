#pragma once
// The profile picture file: an uncompressed 24-bit TGA picture that reads and writes itself, with the
// overwrite check. Whoever owns the picture answers the overwrite question: the console program asks its
// user.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "base/Result.h"
#include "imaging/Image.h"
#include "imaging/TgaHeader.h"

namespace prospectra {

class ReplacingFile;

enum class OverwriteAnswer {
    Yes,
    No,
    All, // yes, and for every later file of this picture too
};
// Asked with the name of a file that exists and is not known to be this picture's.
using OverwriteQuestion = std::function<OverwriteAnswer(const std::string &name)>;

enum class PictureWrite {
    Written,
    Declined, // the overwrite question was answered no (or nobody was there to ask)
};

class TGAFile : public Image {
public:
    static constexpr size_t kHeaderSize = TgaHeader::kSize;

    // Without a question, a file that exists is not replaced unless overwriteAll or allowOverwrite say so.
    explicit TGAFile(OverwriteQuestion askOverwrite = {});
    TGAFile(const TGAFile &) = delete;
    TGAFile &operator=(const TGAFile &) = delete;

    // False when the file cannot be opened (there is no picture yet), true once read; fails (origin: the
    // file name) on a bad file.
    prospectra::Result<bool> read(const std::string &name);
    // Writes after the overwrite check. The picture replaces the target only once complete, so a failed or
    // interrupted write never destroys the picture that was there nor leaves a partial one beside it.
    prospectra::Result<PictureWrite> write(const std::string &name);
    // Yes without asking for overwriteAll, an allowed name, or a file that cannot be opened; otherwise the
    // question's answer, no without a question.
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
    bool writeAll(prospectra::ReplacingFile &out) const;

    std::array<uint8_t, kHeaderSize> m_header{};
    std::set<std::string> m_mayOverwrite;
    OverwriteQuestion m_askOverwrite;
};

} // namespace prospectra
