// Our store on a real file, as the benchmarks open it, and the check of its answers.
#pragma once

#include <memory>
#include <string>

#include "storage/store.h"
#include "vtx/error_codes.h"

namespace vtx::bench {

// Throws std::runtime_error naming what failed unless error is kOk.
void require(ErrorCode error, const char* what);

// The store of the data file at path, created when missing. Without durable flushes a commit
// still writes everything but never waits for the disk.
std::unique_ptr<Store> openStoreFile(const std::string& path, bool durableFlush);

}  // namespace vtx::bench
