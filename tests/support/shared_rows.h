// The table that several programs add rows to at once in the multi-process tests and the
// shared-file benchmark, and the rules every row of it keeps.
//
//   field      offset  type            value
//   ID         0       long            the row's unique key value
//   WRITER     4       long            the first ID of the program that added the row
//   SERIAL     8       long            the row's place among its writer's adds, from 0
//   PAYLOAD    12      string (44)     text made from the three numbers above
//   CHECKSUM   56      unsigned long   a hash of the 56 bytes before it
//
// Keys: KEYID on ID and KEYWRITER on WRITER then SERIAL, both without duplicates.
//
// A writer adds the IDs WRITER, WRITER + 1, ... in order, committing each, so ID equals
// WRITER + SERIAL and, in either key, a writer's rows seen at any moment form an unbroken
// run from SERIAL 0. A row read back whole passes rowProblem; a torn page or a commit seen
// half-way breaks the checksum or the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/table.h"
#include "vtx/declaration.h"

namespace vtx::test {

inline constexpr std::uint8_t kSharedIdKey = 0;
inline constexpr std::uint8_t kSharedWriterKey = 1;
inline constexpr std::uint32_t kSharedRecordLength = 60;

struct SharedRow {
    std::int32_t id = 0;
    std::int32_t writer = 0;
    std::int32_t serial = 0;
};

// The declaration of the table in the data file at path (absolute).
Declaration sharedRowsDeclaration(std::string path);

// The row image of these numbers, with its payload and checksum.
std::string sharedRowImage(const SharedRow& row);
// The text and checksum fields of a row, for storing the same row elsewhere.
std::string sharedPayload(const SharedRow& row);
std::uint32_t sharedChecksum(const SharedRow& row);
// The numbers of a row image, and the record buffer's key values for a read by KEYID.
SharedRow sharedRowOf(const Row& row);
void setSharedId(Row& row, std::int32_t id);
// A row's payload text without its padding, and a row changed to carry another text (cut to
// the field) under a checksum that matches it. Such a row no longer passes rowProblem.
std::string sharedPayloadOf(const Row& row);
void setSharedPayload(Row& row, std::string_view text);

// What is wrong with a row as read, or nothing when it is whole and keeps ID = WRITER +
// SERIAL.
std::optional<std::string> rowProblem(const Row& row);

}  // namespace vtx::test
