// The data files of tests/fixtures, made by the store's own code. Each fixture is a function
// of nothing: the same bytes on every run, so the checked-in files can be compared with what
// these functions make (fixture_files_test.cpp) and rewritten by write_fixtures.
//
//   three_records.vtx       three records of table number 1 in one leaf, named by no table
//   filler_overwritten.vtx  three_records.vtx with one filler byte of its leaf set to 00h
//   two_accounts.vtx        table ACCOUNTS (SERVICE, LOGIN, COUNT, PRICE; memo NOTES; key
//                           KEYSERVICE) with two rows, records 2 and 3
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vtx::test {

struct FixtureFile {
    std::string name;  // the file's name in tests/fixtures
    std::vector<std::uint8_t> bytes;
};

// Every fixture, in the order above. Empty bytes when the store refused to make one.
std::vector<FixtureFile> makeFixtureFiles();

}  // namespace vtx::test
