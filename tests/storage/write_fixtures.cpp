// Writes the data files of tests/fixtures into a folder, from the store's own code:
//
//   write_fixtures FOLDER
//
// Run it on tests/fixtures after a change to what the store writes, then check the new
// files with the tests that read them.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/storage/fixture_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fixtures FOLDER\n");
        return 2;
    }
    for (const vtx::test::FixtureFile& fixture : vtx::test::makeFixtureFiles()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / fixture.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(fixture.bytes.data()),
                  static_cast<std::streamsize>(fixture.bytes.size()));
        if (fixture.bytes.empty() || !out) {
            std::fprintf(stderr, "write_fixtures: cannot make %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
