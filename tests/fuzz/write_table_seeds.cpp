// Writes the seed corpus of the table fuzzer: the program's three data files (the password
// and user files plain and enciphered), made through the table handle with a few rows each,
// every field and memo filled, so that keys and memo chunks are there to damage.
//
//   write_table_seeds SEED_DIR WORK_DIR
//
// Both folders are emptied first; WORK_DIR receives a copy for the fuzzer to add to.
#include <cstdio>
#include <string>

#include "tests/fuzz/program_files.h"
#include "tests/fuzz/seed_files.h"
#include "tests/support/memory_disk_env.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

constexpr int kRows = 12;

// Row i: every byte a letter, no two rows alike in any field; memos of several chunks.
void fillRow(Row& row, int i) {
    for (std::size_t j = 0; j < row.image.size(); ++j)
        row.image[j] = static_cast<char>('A' + (i * 7 + j) % 26);
    for (std::string& memo : row.memos) {
        const std::string text = "memo of row " + std::to_string(i) + " ";
        for (std::size_t j = 0; j < memo.size() && j < 300u * (i % 4); ++j)
            memo[j] = text[j % text.size()];
    }
}

// The file made through the program's declaration, or why it could not be made.
std::string makeFile(const Declaration& declaration, std::vector<std::uint8_t>& bytes) {
    test::MemoryDisk disk;
    test::MemoryDiskEnv env(disk);
    StoreRegistry registry(env);
    {
        TableHandle table(declaration, registry, fuzz::kProgramDirectory);
        if (table.create() != kOk || table.open() != kOk) return "cannot create the table";
        for (int i = 0; i < kRows; ++i) {
            fillRow(table.buffer(), i);
            if (table.add() != kOk) return "cannot add row " + std::to_string(i);
        }
        std::uint32_t rows = 0;
        if (table.rowCount(rows) != kOk || rows != kRows) return "the rows are not all there";
        if (table.close() != kOk) return "cannot close the table";
    }
    bytes = disk.contents(fuzz::dataFilePath(declaration));
    return bytes.empty() ? "no file written" : "";
}

int writeSeeds(const std::filesystem::path& seedDir, const std::filesystem::path& workDir) {
    fuzz::emptyFolders(seedDir, workDir);
    for (const fuzz::ProgramFile& file : fuzz::programFiles()) {
        std::vector<std::uint8_t> bytes;
        if (const std::string error = makeFile(file.declaration, bytes); !error.empty()) {
            std::fprintf(stderr, "seed %s: %s\n", file.name, error.c_str());
            return 1;
        }
        const std::string name = std::string(file.name) + ".vtx";
        if (!fuzz::writeFile(seedDir / name, bytes) || !fuzz::writeFile(workDir / name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
        std::printf("%-26s %6zu bytes\n", name.c_str(), bytes.size());
    }
    return 0;
}

}  // namespace
}  // namespace vtx

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED_DIR WORK_DIR\n", argv[0]);
        return 2;
    }
    return vtx::writeSeeds(argv[1], argv[2]);
}
