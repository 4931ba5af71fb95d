// Writes the seed corpus of the open-file fuzzer: small valid data files made by the store
// itself, one per shape of file (empty, a few records, a three-level tree, pages of several
// size classes, a file after many removals, an unfinished commit). Each is checked with
// verifyFile before it is written.
//
//   write_seed_files SEED_DIR WORK_DIR
//
// Both folders are emptied first. WORK_DIR receives a copy of the seeds for the fuzzer to
// add to, so that SEED_DIR keeps only what was written here.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "storage/ciphered_file.h"
#include "storage/store.h"
#include "storage/verify.h"
#include "tests/fuzz/fuzz_password.h"
#include "tests/fuzz/seed_files.h"
#include "tests/support/fault_file_io.h"

namespace vtx {
namespace {

namespace fs = std::filesystem;

using FileBytes = std::vector<std::uint8_t>;
// One write operation in the history of a seed file; false when it failed.
using Operation = std::function<bool(Store&)>;

const std::string kPath = "SEED.VTX";
constexpr std::size_t kMaxSeedBytes = 65536;  // the fuzzer's -max_len

std::string rowKey(int row, std::size_t sharedPrefix) {
    return std::string("\0\0\0\1", 4) + std::string(sharedPrefix, 'k') +
           std::to_string(10000 + row);
}

std::string noise(std::size_t length) {
    static std::mt19937 rng(11);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

Operation insertRows(int from, int to, std::size_t sharedPrefix, std::size_t dataLength) {
    return [=](Store& store) {
        bool ok = store.beginWrite() == kOk;
        for (int row = from; row < to && ok; ++row) {
            const std::string data(dataLength, static_cast<char>('a' + row % 26));
            ok = store.insert(rowKey(row, sharedPrefix), data) == kOk;
        }
        return store.endOperation() == kOk && ok;
    };
}

// Removes every row in [from, to) except every keep-th one.
Operation removeRows(int from, int to, std::size_t sharedPrefix, int keep) {
    return [=](Store& store) {
        bool ok = store.beginWrite() == kOk;
        for (int row = from; row < to && ok; ++row) {
            if (row % keep != 0) ok = store.remove(rowKey(row, sharedPrefix)) == kOk;
        }
        return store.endOperation() == kOk && ok;
    };
}

// Records of 300 to 3,000 incompressible bytes: leaves of many size classes.
Operation insertLargeRecords() {
    return [](Store& store) {
        bool ok = store.beginWrite() == kOk;
        for (int i = 0; i < 12 && ok; ++i)
            ok = store.insert("large" + std::to_string(i), noise(300 + 250 * i)) == kOk;
        return store.endOperation() == kOk && ok;
    };
}

FileReport verifyBytes(const FileBytes& bytes, const std::string& password) {
    test::MemoryDisk disk;
    disk.setContents(kPath, bytes);
    std::unique_ptr<FileIo> file;
    disk.open({.path = kPath, .access = Access::ReadOnly}, file);
    return verifyFile(*withOwnerPassword(std::move(file), password));
}

// Runs the operations on a new file. The last one is cut by a power loss after its flush
// number `cutAfterFlush` when that is not 0. Returns false when an operation failed.
bool runHistory(const std::vector<Operation>& operations, std::uint64_t cutAfterFlush,
                const std::string& password, FileBytes& bytes) {
    test::MemoryDisk disk;
    std::unique_ptr<FileIo> file;
    std::unique_ptr<Store> store;
    StoreOptions options;
    options.ownerPassword = password;
    if (disk.open({.path = kPath, .create = true}, file) != 0 ||
        Store::open(std::move(file), options, store) != kOk) {
        return false;
    }
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const bool last = i + 1 == operations.size();
        if (last && cutAfterFlush != 0) disk.setFaultPlan({.powerLossAfterFlush = cutAfterFlush});
        if (!operations[i](*store) && !(last && cutAfterFlush != 0)) return false;
    }
    store.reset();
    disk.restart();
    bytes = disk.contents(kPath);
    return true;
}

// The file as the first power loss that leaves the last operation's commit unfinished
// leaves it.
bool runUnfinished(const std::vector<Operation>& operations, const std::string& password,
                   FileBytes& bytes) {
    for (std::uint64_t flush = 1; flush <= 8; ++flush) {
        if (!runHistory(operations, flush, password, bytes)) return false;
        if (verifyBytes(bytes, password).unfinishedCommit) return true;
    }
    return false;
}

struct Seed {
    std::string name;
    std::vector<Operation> operations;
    bool unfinished = false;
    int depth = 0;              // levels the tree must reach; 0: any
    std::string password = "";  // owner password, empty for a plain file
};

int writeSeeds(const fs::path& seedDir, const fs::path& workDir) {
    const std::vector<Seed> seeds = {
        {"empty", {}},
        {"few_records", {insertRows(0, 5, 3, 20)}},
        {"three_levels", {insertRows(0, 320, 180, 10)}, false, 3},
        {"size_classes", {insertRows(0, 30, 3, 20), insertLargeRecords()}},
        {"after_removals", {insertRows(0, 150, 20, 40), removeRows(0, 150, 20, 6)}},
        {"unfinished_commit", {insertRows(0, 5, 3, 20), insertRows(5, 60, 3, 30)}, true},
        {"enciphered", {insertRows(0, 40, 3, 20)}, false, 0, fuzz::kOwnerPassword},
        {"enciphered_unfinished",
         {insertRows(0, 5, 3, 20), insertRows(5, 60, 3, 30)},
         true,
         0,
         fuzz::kOwnerPassword},
    };
    fuzz::emptyFolders(seedDir, workDir);
    for (const Seed& seed : seeds) {
        FileBytes bytes;
        const bool made = seed.unfinished ? runUnfinished(seed.operations, seed.password, bytes)
                                          : runHistory(seed.operations, 0, seed.password, bytes);
        const FileReport report = verifyBytes(bytes, seed.password);
        if (!made || !report.valid() || bytes.size() > kMaxSeedBytes ||
            (seed.depth != 0 && report.depth != seed.depth)) {
            std::fprintf(stderr, "seed %s: not made as intended (%zu bytes, depth %d, %s)\n",
                         seed.name.c_str(), bytes.size(), report.depth,
                         report.valid() ? "valid" : report.problems.front().c_str());
            return 1;
        }
        const std::string file = seed.name + ".vtx";
        if (!fuzz::writeFile(seedDir / file, bytes) || !fuzz::writeFile(workDir / file, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-18s %6zu bytes, %llu records, depth %d%s\n", file.c_str(), bytes.size(),
                    static_cast<unsigned long long>(report.records), report.depth,
                    report.unfinishedCommit ? ", unfinished commit" : "");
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
