// The workload of the crash tests: commits that split pages up to a two-level index, grow
// records so that leaves move to bigger size classes, empty whole leaves, remove most
// records so that bands move down, remove a table, and empty a three-level tree of every
// record before it takes rows again.
#pragma once

#include <string>
#include <vector>

#include "storage/store.h"
#include "tests/support/store_fixture.h"

namespace vtx::test {

struct Change {
    enum class Kind { Insert, Remove, RemoveTable };
    Kind kind;
    std::string key;  // the table number for RemoveTable
    std::string data;
};

struct Commit {
    std::string name;
    std::vector<Change> changes;
};

// Makes the commit's changes to the records a test expects.
void applyToModel(const Commit& commit, RecordMap& model);

// Begins a write and makes the commit's changes, without ending the operation.
void applyToStore(const Commit& commit, Store& store);

// The commits in order; each starts from the records the ones before it left.
std::vector<Commit> buildCrashWorkload();

}  // namespace vtx::test
