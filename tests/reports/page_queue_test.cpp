// The page queue keeps a report's pages private and never lets them outlive it.
#include "runtime/page_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    return s.st_mode & 0777;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PageQueueTest, PagesAreOwnerOnlyFilesInAPrivateFolderInPageOrder) {
    rt::PageQueue pages;
    EXPECT_TRUE(pages.directory().empty());
    ASSERT_TRUE(pages.add("first"));
    ASSERT_TRUE(pages.add(std::string("sec\0nd", 6)));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(modeOf(pages.directory()), 0700u);
    for (const std::string& file : pages.files()) {
        EXPECT_EQ(fs::path(file).parent_path(), pages.directory());
        EXPECT_EQ(modeOf(file), 0600u);
    }
    EXPECT_EQ(contentsOf(pages.files()[0]), "first");
    EXPECT_EQ(contentsOf(pages.files()[1]), std::string("sec\0nd", 6));
}

TEST(PageQueueTest, ClearAndTheEndOfTheQueueRemoveEveryPage) {
    fs::path folder;
    {
        rt::PageQueue pages;
        ASSERT_TRUE(pages.add("a"));
        folder = pages.directory();
        pages.clear();
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_TRUE(pages.empty());
        ASSERT_TRUE(pages.add("b"));  // a cleared queue takes pages again, in a new folder
        folder = pages.directory();
        ASSERT_TRUE(fs::exists(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
