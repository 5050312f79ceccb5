// Community archives made by other tools: every file extracts, with the known totals.
#include "tests/common/RealData.h"
#include "hpiutil/hpiutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Walks each listed archive through HPIGetFiles, opens every entry under the name just listed, and
// compares the number of files and the sum of their sizes with the known totals.
struct Known {
    const char *archive;
    int files;
    long long bytes;
};

class RealArchive : public testing::TestWithParam<Known> {};

TEST_P(RealArchive, EveryFileExtracts)
{
    SKIP_WITHOUT_REALDATA();
    std::string path = std::string(PROSPECTRA_REALDATA_DIR) + "/archives/" + GetParam().archive;
    uint32_t hpi = HPIOpen(path.c_str());
    ASSERT_NE(hpi, 0u) << path;
    char name[HPI_MAX_NAME];
    int32_t type = 0, size = 0;
    int files = 0;
    long long bytes = 0;
    // The return value is the position to pass to the next call, and 0 ends the walk.
    for (int32_t next = 0; (next = HPIGetFiles(hpi, next, name, &type, &size)) != 0;) {
        char *data = HPIOpenFile(hpi, name);
        ASSERT_NE(data, nullptr) << name;
        // Index size is one past the content: the buffer has to carry a terminating zero there.
        EXPECT_EQ(data[size], 0);
        HPICloseFile(data);
        ++files;
        bytes += size;
    }
    EXPECT_EQ(files, GetParam().files);
    EXPECT_EQ(bytes, GetParam().bytes);
    HPIClose(hpi);
}

INSTANTIATE_TEST_SUITE_P(Community, RealArchive,
                         testing::Values(Known{"deployablebridgev6.ufo", 9, 70178}, Known{"ArmSLab.ufo", 12, 161569}));

} // namespace
