#include "frontend/startpositions/OtaStartPositions.h"

#include "tdf/TDFLexer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kPixelsPerCell = 16;
// Sections nest four deep in a map's .ota (header, schema, specials, special); the bound keeps a
// hostile file from recursing without end.
constexpr int kMaxDepth = 16;

struct BrokenText {};

// The project's scanner ends the program on a token that fills its buffer. Tokens never span lines, so
// a text whose lines are all shorter than the buffer cannot reach that error; a longer line makes no
// .ota of a map anyway.
bool linesFitTheScanner(const QByteArray &text) {
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype newline = text.indexOf('\n', lineStart);
        const qsizetype lineEnd = newline < 0 ? text.size() : newline;
        // A comment's token takes its newline along.
        if (lineEnd - lineStart + 1 >= qsizetype(TDFLexer::bufferSize))
            return false;
        if (newline < 0)
            return true;
        lineStart = newline + 1;
    }
}

struct Section {
    QByteArray name;
    std::vector<std::pair<QByteArray, QByteArray>> fields;
    std::vector<Section> children;

    const Section *child(const char *wanted) const {
        for (const Section &section : children)
            if (section.name.compare(wanted, Qt::CaseInsensitive) == 0)
                return &section;
        return nullptr;
    }
    std::optional<QByteArray> field(const char *wanted) const {
        for (const auto &[name, value] : fields)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    }
};

QByteArray textOf(const TDFLexer &lexer) {
    const std::string_view text = lexer.text();
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Fields and sections up to the closing brace (or the end of the text at the top). A field's value is the
// text of its tokens up to the ";" that the scanner supplies at a line's end when the file forgot it.
void readBody(TDFLexer &lexer, Section &into, int depth) {
    if (depth > kMaxDepth)
        throw BrokenText{};
    for (;;) {
        const int token = lexer.nextToken();
        if (token == TDFEnd) {
            if (depth > 0)
                throw BrokenText{};
            return;
        }
        if (token == '}') {
            if (depth == 0)
                throw BrokenText{};
            return;
        }
        if (token == ';')
            continue;
        if (token == TDFSection) {
            Section section;
            section.name = textOf(lexer);
            if (lexer.nextToken() != '{')
                throw BrokenText{};
            readBody(lexer, section, depth + 1);
            into.children.push_back(std::move(section));
            continue;
        }
        if (token != TDFWord && token != TDFText && token != TDFNumber)
            throw BrokenText{};
        QByteArray name = textOf(lexer);
        if (lexer.nextToken() != '=')
            throw BrokenText{};
        QByteArray value;
        for (int part = lexer.nextToken(); part != ';'; part = lexer.nextToken()) {
            if (part == TDFEnd || part == '}' || part == '{' || part == TDFSection)
                throw BrokenText{};
            value += textOf(lexer);
        }
        into.fields.emplace_back(std::move(name), std::move(value));
    }
}

const Section *findSection(const Section &in, const char *wanted) {
    for (const Section &section : in.children) {
        if (section.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &section;
        if (const Section *found = findSection(section, wanted))
            return found;
    }
    return nullptr;
}

// 1 to 10 for "StartPos1" ... "StartPos10" in any case, otherwise 0.
int startNumber(const QByteArray &what) {
    static const QByteArray prefix = "startpos";
    if (what.size() <= prefix.size() || what.left(prefix.size()).toLower() != prefix)
        return 0;
    const QByteArray digits = what.mid(prefix.size());
    if (digits.startsWith('0') || digits.size() > 2)
        return 0;
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= 1 && number <= 10 ? number : 0;
}

std::optional<int> cellOf(const std::optional<QByteArray> &pixels) {
    if (!pixels)
        return std::nullopt;
    bool ok = false;
    const double value = pixels->toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value >= double(kPixelsPerCell) * 1e6)
        return std::nullopt;
    return int(value / kPixelsPerCell);
}

}  // namespace

QList<StartPosition> ParseStartPositions(const QByteArray &ota, const QSize &mapCells) {
    if (!linesFitTheScanner(ota))
        return {};
    Section file;
    try {
        TDFLexer lexer(std::string_view(ota.constData(), size_t(ota.size())));
        readBody(lexer, file, 0);
    } catch (const BrokenText &) {
        return {};
    }
    const Section *schema = findSection(file, "Schema 0");
    const Section *specials = schema ? schema->child("specials") : nullptr;
    if (!specials)
        return {};
    QList<StartPosition> positions;
    for (const Section &special : specials->children) {
        const std::optional<QByteArray> what = special.field("specialwhat");
        const int number = what ? startNumber(*what) : 0;
        if (number == 0)
            continue;
        const std::optional<int> x = cellOf(special.field("XPos"));
        const std::optional<int> z = cellOf(special.field("ZPos"));
        if (!x || !z || *x >= mapCells.width() || *z >= mapCells.height())
            return {};
        const bool known = std::any_of(positions.begin(), positions.end(),
                                       [&](const StartPosition &p) { return p.number == number; });
        if (!known)
            positions.append({number, QPoint(*x, *z)});
    }
    std::sort(positions.begin(), positions.end(),
              [](const StartPosition &a, const StartPosition &b) { return a.number < b.number; });
    return positions;
}
