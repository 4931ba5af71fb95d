// A row of a table as one line of JSON, its fields decoded by the table's descriptors.
//
//   {"record":12,"SERVICE":"Mail","COUNT":3,"AMOUNT":"-12.50","NOTES":"..."}
//
// Strings lose their padding (trailing spaces, the terminator, the length byte) and are
// read as Windows-1252, the character set of the data files; numbers are JSON numbers,
// packed decimals strings with their decimal point, arrays JSON arrays. Groups are left
// out (their fields are shown); so are fields of types the store does not interpret, which
// are shown as hex. Text memos lose their trailing spaces; blobs are hex.
#pragma once

#include <cstdint>
#include <string>

#include "storage/descriptors.h"
#include "storage/table.h"

namespace vtx::tool {

std::string rowToJson(const TableDescriptors& descriptors, std::uint32_t record, const Row& row);

}  // namespace vtx::tool
