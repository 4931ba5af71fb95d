// Fuzz target: arbitrary bytes as a data file, plain and enciphered. Checking the file with
// verifyFile, opening a store on it, walking its records both ways, finding keys and one round of
// changes must end without a crash, a hang or undefined behaviour; damaged data only makes
// operations fail. When verifyFile finds the file sound, the store must agree with it: it opens,
// its walks return the records verifyFile counted, and it takes the changes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "storage/ciphered_file.h"
#include "storage/store.h"
#include "storage/verify.h"
#include "tests/fuzz/fuzz_password.h"
#include "tests/support/fault_file_io.h"

namespace vtx {
namespace {

const std::string kPath = "FUZZ.VTX";

// A walk stops here even when a damaged tree leads it in circles.
constexpr std::size_t kMaxWalk = 100000;

// Ends the run when the store contradicts verifyFile about a file it found sound.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "the store disagrees with verifyFile on a sound file: %s\n", what);
    std::abort();
}

FileReport verifyOnDisk(test::MemoryDisk& disk, const std::string& password) {
    std::unique_ptr<FileIo> file;
    require(disk.open({.path = kPath, .access = Access::ReadOnly}, file) == 0, "open to verify");
    return verifyFile(*withOwnerPassword(std::move(file), password));
}

// Keys in key order, as far as a walk got; complete when it reached the end cleanly.
struct Walk {
    std::vector<std::string> keys;
    bool complete = false;
};

Walk walkForwards(Store& store) {
    Walk walk;
    std::optional<Record> record;
    std::string at;
    while (walk.keys.size() < kMaxWalk && store.next(at, record) == kOk) {
        if (!record) {
            walk.complete = true;
            break;
        }
        if (record->key() <= at) break;
        at = record->key();
        walk.keys.push_back(at);
    }
    return walk;
}

Walk walkBackwards(Store& store) {
    Walk walk;
    std::optional<Record> record;
    ErrorCode error = store.last(record);
    while (error == kOk && walk.keys.size() < kMaxWalk) {
        if (!record) {
            walk.complete = true;
            break;
        }
        if (!walk.keys.empty() && record->key() >= walk.keys.back()) break;
        walk.keys.emplace_back(record->key());
        error = store.previous(walk.keys.back(), record);
    }
    return {{walk.keys.rbegin(), walk.keys.rend()}, walk.complete};
}

// Finds walked keys and one taken from the input; a sound file holds every walked key.
void findSome(Store& store, const Walk& walk, std::string_view inputKey, bool sound) {
    std::optional<Record> record;
    if (!walk.keys.empty()) {
        for (const std::string& key :
             {walk.keys.front(), walk.keys[walk.keys.size() / 2], walk.keys.back()}) {
            const ErrorCode error = store.find(key, record);
            if (sound) require(error == kOk && record && record->key() == key, "find a walked key");
        }
    }
    // On a damaged file any answer but a crash or a hang is right.
    std::ignore = store.find(inputKey, record);
    std::ignore = store.endOperation();
}

// Inserts a key the file does not hold and removes the first record, in one operation.
// Returns how the record count changed, or nothing when the round failed.
std::optional<int> changeRound(Store& store, const Walk& walk) {
    const std::string key = "\xFF\xFF\xFF\xFF fuzz";
    std::optional<Record> present;
    if (store.beginWrite() != kOk || store.find(key, present) != kOk) {
        std::ignore = store.endOperation();
        return std::nullopt;
    }
    int added = 0;
    bool failed = false;
    if (!present) {
        failed |= store.insert(key, "inserted") != kOk;
        ++added;
    }
    if (!walk.keys.empty() && walk.keys.front() != key) {
        failed |= store.remove(walk.keys.front()) != kOk;
        --added;
    }
    failed |= store.endOperation() != kOk;
    return failed ? std::nullopt : std::optional<int>(added);
}

void fuzzOneFile(const std::uint8_t* data, std::size_t size, const std::string& password) {
    test::MemoryDisk disk;
    disk.setContents(kPath, {data, data + size});
    const FileReport report = verifyOnDisk(disk, password);
    const bool sound = report.valid();

    std::unique_ptr<FileIo> file;
    require(disk.open({.path = kPath}, file) == 0, "open the writable copy");
    std::unique_ptr<Store> store;
    StoreOptions options;
    options.ownerPassword = password;
    const ErrorCode opened = Store::open(std::move(file), options, store);
    if (sound) require(opened == kOk, "open");
    if (opened != kOk) return;

    // The walks tell whether the reads went well; ending them has nothing to add.
    const Walk forwards = walkForwards(*store);
    std::ignore = store->endOperation();
    const Walk backwards = walkBackwards(*store);
    std::ignore = store->endOperation();
    if (sound) {
        require(forwards.complete && backwards.complete, "walk every record");
        require(forwards.keys == backwards.keys, "same records both ways");
        require(forwards.keys.size() == report.records, "record count");
    }
    findSome(*store, forwards,
             {reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 16)}, sound);

    const std::optional<int> added = changeRound(*store, forwards);
    store.reset();
    if (!sound) {
        verifyOnDisk(disk, password);
        return;
    }
    require(added.has_value(), "take one round of changes");
    const FileReport after = verifyOnDisk(disk, password);
    require(after.valid() && !after.unfinishedCommit, "a sound, settled file after the changes");
    require(static_cast<std::int64_t>(after.records) ==
                static_cast<std::int64_t>(report.records) + *added,
            "record count after the changes");
}

}  // namespace
}  // namespace vtx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vtx::fuzzOneFile(data, size, "");
    vtx::fuzzOneFile(data, size, vtx::fuzz::kOwnerPassword);
    return 0;
}
