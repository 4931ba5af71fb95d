// The records both engines store in the benchmarks: keys shaped like the table layer's, data
// like a password entry. Generated from fixed seeds, so every run and every engine sees the
// same bytes in the same order.
//
// Key layout (16 bytes):
//
//   offset  length  content
//   0       4       table number
//   4       1       record type
//   5       4       record number, big-endian (1, 2, 3, ...)
//   9       7       varied bytes
//
// Data: title, URL, login name, password and a note, separated by 0x1F; about 100 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vtx::bench {

struct BenchRecord {
    std::string key;
    std::string data;
};

struct Workload {
    std::vector<BenchRecord> sequential;  // in key order
    std::vector<BenchRecord> shuffled;    // the same records in random order
    std::vector<std::string> findKeys;    // keys of the records, drawn at random
};

// Builds recordCount records and findCount keys to look up among them.
Workload makeWorkload(std::size_t recordCount, std::size_t findCount);

}  // namespace vtx::bench
