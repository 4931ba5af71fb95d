// Opening stores on a MemoryDisk, whole-store walks, record comparison and file checks.
#include "tests/support/store_fixture.h"

#include <algorithm>
#include <cstdio>

namespace vtx::test {

ErrorCode openStore(MemoryDisk& disk, const std::string& path, std::unique_ptr<Store>& store,
                    StoreOptions options) {
    std::unique_ptr<FileIo> file;
    const int osError = disk.open({.path = path, .create = true}, file);
    if (osError != 0) return errorFromErrno(osError);
    return Store::open(std::move(file), std::move(options), store);
}

ErrorCode readForwards(Store& store, RecordList& out) {
    out.clear();
    std::optional<Record> record;
    std::string at;
    for (;;) {
        if (const ErrorCode error = store.next(at, record); error != kOk) return error;
        if (!record) return kOk;
        const bool advanced = record->key() > at;
        out.emplace_back(record->key(), record->data());
        if (!advanced) return kOk;
        at = record->key();
    }
}

ErrorCode readBackwards(Store& store, RecordList& out) {
    out.clear();
    std::optional<Record> record;
    ErrorCode error = store.last(record);
    while (error == kOk && record) {
        const std::string key(record->key());
        const bool retreated = out.empty() || key < out.back().first;
        out.emplace_back(key, record->data());
        if (!retreated) break;
        error = store.previous(key, record);
    }
    std::reverse(out.begin(), out.end());
    return error;
}

testing::AssertionResult sameRecords(const RecordList& walked, const RecordMap& expected) {
    auto want = expected.begin();
    for (std::size_t i = 0; i < walked.size(); ++i, ++want) {
        const auto& [key, data] = walked[i];
        if (want == expected.end()) {
            return testing::AssertionFailure()
                   << "record " << i << " " << printable(key) << " is not expected ("
                   << expected.size() << " records expected, " << walked.size() << " found)";
        }
        if (key != want->first) {
            return testing::AssertionFailure() << "record " << i << " has key " << printable(key)
                                               << ", expected " << printable(want->first);
        }
        if (data != want->second) {
            return testing::AssertionFailure()
                   << "record " << i << " " << printable(key) << " has data of " << data.size()
                   << " bytes " << printable(data) << ", expected " << want->second.size()
                   << " bytes " << printable(want->second);
        }
    }
    if (want != expected.end()) {
        return testing::AssertionFailure()
               << "record " << walked.size() << " " << printable(want->first) << " is missing ("
               << expected.size() << " records expected, " << walked.size() << " found)";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult holdsRecords(Store& store, const RecordMap& expected) {
    RecordList walked;
    if (const ErrorCode error = readForwards(store, walked); error != kOk)
        return testing::AssertionFailure() << "walking forwards failed with " << error;
    if (auto same = sameRecords(walked, expected); !same) return same << " (walking forwards)";
    if (const ErrorCode error = readBackwards(store, walked); error != kOk)
        return testing::AssertionFailure() << "walking backwards failed with " << error;
    if (auto same = sameRecords(walked, expected); !same) return same << " (walking backwards)";
    return testing::AssertionSuccess();
}

FileReport verifyDiskFile(MemoryDisk& disk, const std::string& path) {
    std::unique_ptr<FileIo> file;
    const int osError = disk.open({.path = path, .access = Access::ReadOnly}, file);
    if (osError != 0) {
        FileReport report;
        report.problems.push_back("the file cannot be opened: errno " + std::to_string(osError));
        return report;
    }
    return verifyFile(*file);
}

testing::AssertionResult fileVerifies(MemoryDisk& disk, const std::string& path) {
    const FileReport report = verifyDiskFile(disk, path);
    if (report.valid()) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << report.problems.size() << " problems in " << path << ":";
    constexpr std::size_t kListed = 20;
    for (std::size_t i = 0; i < std::min(kListed, report.problems.size()); ++i)
        failure << "\n  " << report.problems[i];
    return failure;
}

std::string printable(std::string_view bytes) {
    constexpr std::size_t kShown = 48;
    std::string text = "\"";
    for (const char c : bytes.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            text += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    text += "\"";
    if (bytes.size() > kShown) text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

}  // namespace vtx::test
