// Helpers for tests that run a store over a file of a MemoryDisk: opening it, reading every
// record by walking forwards or backwards, comparing with the records a test expects, and
// checking the whole file with verifyFile.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/store.h"
#include "storage/verify.h"
#include "tests/support/fault_file_io.h"
#include "vtx/error_codes.h"

namespace vtx::test {

// The records a test expects, by key.
using RecordMap = std::map<std::string, std::string>;
// Records in the order a walk returned them: (key, data).
using RecordList = std::vector<std::pair<std::string, std::string>>;

// Opens a store on a file of the disk, creating the file when it is missing. Returns the
// disk's refusal as an error number, or the store's answer.
ErrorCode openStore(MemoryDisk& disk, const std::string& path, std::unique_ptr<Store>& store,
                    StoreOptions options = {});

// Every record, walking forwards with next() from the empty key. A walk that fails or
// does not advance stops there; the error is returned, the records so far are kept.
ErrorCode readForwards(Store& store, RecordList& out);
// Every record in key order, found walking backwards with last() and previous().
ErrorCode readBackwards(Store& store, RecordList& out);

// Succeeds when the walk holds exactly the expected records in key order; otherwise names
// the first difference.
testing::AssertionResult sameRecords(const RecordList& walked, const RecordMap& expected);

// Succeeds when walking forwards and backwards both return exactly the expected records.
testing::AssertionResult holdsRecords(Store& store, const RecordMap& expected);

// verifyFile over the file's current bytes.
FileReport verifyDiskFile(MemoryDisk& disk, const std::string& path);

// Succeeds when verifyFile finds no problem; otherwise lists the problems.
testing::AssertionResult fileVerifies(MemoryDisk& disk, const std::string& path);

// Bytes of a key or data made readable in a message: printable characters as they are,
// others as \xNN, long ones cut short.
std::string printable(std::string_view bytes);

}  // namespace vtx::test
