// The checked-in data files of tests/fixtures are exactly what the store writes today for
// the same records. Their exact bytes matter: the tools' tests read them as files made by
// an earlier build, so a change in what the store writes shows here first, and is either a
// fault or a reason to rewrite them with write_fixtures.
#include "tests/storage/fixture_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vtx {
namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FixtureFiles, CheckedInFilesAreWhatTheStoreWrites) {
    const std::filesystem::path folder = VTX_FIXTURES_DIR;
    const std::vector<test::FixtureFile> made = test::makeFixtureFiles();
    std::size_t binaryFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        binaryFiles += entry.path().extension() == ".vtx";
    EXPECT_EQ(binaryFiles, made.size()) << "every data file in " << folder << " has a maker";

    for (const test::FixtureFile& fixture : made) {
        SCOPED_TRACE(fixture.name);
        ASSERT_FALSE(fixture.bytes.empty()) << "the store refused to make it";
        const std::vector<std::uint8_t> checkedIn = readFile(folder / fixture.name);
        const auto difference = std::mismatch(checkedIn.begin(), checkedIn.end(),
                                              fixture.bytes.begin(), fixture.bytes.end());
        EXPECT_TRUE(checkedIn == fixture.bytes)
            << "checked in " << checkedIn.size() << " bytes, made " << fixture.bytes.size()
            << ", first difference at byte " << (difference.first - checkedIn.begin())
            << "; rewrite with: write_fixtures " << folder.string();
    }
}

}  // namespace
}  // namespace vtx
