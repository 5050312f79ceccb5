// The survey kinds' captions are spelled in the kinds' table alone: any other source file that holds one
// (outside the tests, which must spell what they expect) has a copy that a new or renamed kind would miss.
//
// Usage: kind_caption_probe SOURCE-ROOT TABLE-FILE (TABLE-FILE relative to SOURCE-ROOT). Exit status 0 when
// no other source holds a caption, 1 with every place that does, 2 when the table file is not there.
#include "surveycore/SurveyKinds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

using namespace prospectra;

namespace fs = std::filesystem;

namespace {

// Program text of every kind the project writes; prose (README, manual pages, the user guide) may name the
// kinds as it likes.
bool isSource(const fs::path &path) {
    static const std::set<std::string> kExtensions{".cpp", ".h", ".c", ".cmake", ".js", ".css", ".sh", ".py"};
    return kExtensions.count(path.extension().string()) || path.filename() == "CMakeLists.txt" ||
           path.parent_path().filename() == "scripts";
}

// Build trees (wherever they were made), the repository's own records and the tests.
bool skipped(const fs::path &folder, const fs::path &root) {
    const fs::path relative = folder.lexically_relative(root);
    return relative == "tests" || relative == ".git" || fs::exists(folder / "CMakeCache.txt");
}

std::string contents(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int lineOf(const std::string &text, std::size_t at) {
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: kind_caption_probe SOURCE-ROOT TABLE-FILE\n";
        return 2;
    }
    const fs::path root = fs::path(argv[1]).lexically_normal();
    const fs::path table = (root / argv[2]).lexically_normal();
    if (!fs::is_regular_file(table)) {
        std::cerr << "the kinds' table " << table.string() << " is not there\n";
        return 2;
    }
    int found = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            if (skipped(it->path(), root))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSource(it->path()) || it->path().lexically_normal() == table)
            continue;
        const std::string text = contents(it->path());
        for (const prospectra::SurveyKindRow &row : prospectra::kSurveyKinds) {
            for (std::size_t at = text.find(row.caption); at != std::string::npos;
                 at = text.find(row.caption, at + 1)) {
                std::cout << it->path().lexically_relative(root).string() << ':' << lineOf(text, at) << ": \""
                          << row.caption << "\" is the kinds' table's to spell\n";
                ++found;
            }
        }
    }
    return found == 0 ? 0 : 1;
}
