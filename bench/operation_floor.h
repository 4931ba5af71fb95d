// What every operation of the store makes the system do on a file that others may share,
// done bare through the store's own FileIo: take a reader slot of the header lock, read and
// decipher the 512-byte header, give the slot up. No read of a row through the driver can cost
// less, since each one is an operation of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "vtx/file_io.h"

namespace vtx::bench {

class OperationFloor {
public:
    // Opens an existing data file as the driver opens it: read and write, deny none, through
    // the cipher of the owner password. Throws std::runtime_error when it cannot.
    OperationFloor(const std::string& path, std::string_view ownerPassword);

    // Locks, reads the header and unlocks, count times.
    void run(std::size_t count);

private:
    std::unique_ptr<FileIo> m_file;
};

}  // namespace vtx::bench
