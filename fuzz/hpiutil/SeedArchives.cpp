// Writes the fuzzer's seed corpus: small archives of every kind the library reads (each compression
// method, with and without outer and inner encryption, nested directories, several chunks, empty files).
#include "hpiutil/hpiutil.h"

#include <cstdio>
#include <string>

namespace {

bool writeSeed(const std::string &folder, int method, int key, int inner)
{
    std::string path = folder + "/seed-m" + std::to_string(method) + "-k" + std::to_string(key) + "-i" +
                       std::to_string(inner) + ".hpi";
    uint32_t pack = HPICreate(path.c_str(), nullptr);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "[Rock" + std::to_string(i) + "]\n{\nmetal=" + std::to_string(i * 7) + ";\n}\n";
    // Several chunks only where they stay small: zeros compress well with zlib.
    std::string big(method == 2 ? 140000 : 3000, '\0');
    bool ok = pack && HPISetEncryption(pack, key, inner) &&
              HPIAddFileFromMemory(pack, "features\\rocks\\rocks.tdf", text.data(), int32_t(text.size())) &&
              HPIAddFileFromMemory(pack, "Maps\\Big.tnt", big.data(), int32_t(big.size())) &&
              HPIAddFileFromMemory(pack, "empty.txt", "", 0) && HPICreateDirectory(pack, "anims\\none");
    return HPIPackArchive(pack, ok ? method : -1) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hpiutil_fuzzer_seeds FOLDER\n");
        return 2;
    }
    bool ok = true;
    for (int method = 0; method <= 2; ++method)
        for (int key : {0, 0x7D})
            for (int inner : {0, 1})
                ok = writeSeed(argv[1], method, key, inner) && ok;
    uint32_t empty = HPICreate((std::string(argv[1]) + "/seed-empty.hpi").c_str(), nullptr);
    ok = HPIPackArchive(empty, HPI_METHOD_STORED) && ok;
    if (!ok)
        std::fprintf(stderr, "hpiutil_fuzzer_seeds: cannot write the seeds into %s\n", argv[1]);
    return ok ? 0 : 1;
}
