// The fuzz target over the files it has been seeded with and the ones that once broke the
// reader: every one must load without a finding.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize);

namespace {

TEST(ArchiveReaderCorpusTest, EveryFileLoadsWithoutAFinding) {
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TWINSCAN_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> arrBytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(arrBytes.data()),
                                         arrBytes.size()),
                  0);
        ++nFiles;
    }
    EXPECT_GE(nFiles, 8);
}

} // namespace
