// The transaction control file: a plain data file (never enciphered) listing the numbers
// of the multi-file transactions being committed. A number is listed from before the first
// data file announces its share of the transaction until the last one has; a data file
// whose interrupted commit carries a listed number is therefore undone, any other completed.
//
//   record key   the transaction number, 4 bytes, most significant first (numbers in order)
//   record data  none
//
// Each change is committed at once, with the file's own two-phase commit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "storage/store.h"
#include "vtx/env.h"
#include "vtx/error_codes.h"
#include "vtx/file_io.h"

namespace vtx {

class ControlFile {
public:
    enum class Use {
        Commit,  // read and write, denying all sharing, created when missing
        Decide,  // read only, denying nothing
    };

    // Opens the file through env and a store over it. osError keeps the open's errno (0 when
    // the file was opened), so that a caller can tell a missing file from a sharing conflict.
    static ErrorCode open(Env& env, const std::string& path, Use use,
                          std::unique_ptr<ControlFile>& out, int& osError);

    ErrorCode holds(std::uint32_t number, bool& held);
    // The first number from `from` on that the file does not list.
    ErrorCode firstFreeNumber(std::uint32_t from, std::uint32_t& number);
    ErrorCode add(std::uint32_t number);
    ErrorCode remove(std::uint32_t number);

private:
    explicit ControlFile(std::unique_ptr<Store> store) : m_store(std::move(store)) {}
    ErrorCode change(std::uint32_t number, bool listed);

    std::unique_ptr<Store> m_store;
};

}  // namespace vtx
