// A row of a table as one line of JSON, its fields decoded by the table's descriptors.
//
//   {"record":12,"SERVICE":"Mail","COUNT":3,"AMOUNT":"-12.50","NOTES":"..."}
//
// Values are decoded as field_value.h says; integers and floats are JSON numbers, every
// other value a JSON string, arrays JSON arrays. Groups are left out (their fields are
// shown).
#pragma once

#include <cstdint>
#include <string>

#include "storage/descriptors.h"
#include "storage/table.h"

namespace vtx::tool {

std::string rowToJson(const TableDescriptors& descriptors, std::uint32_t record, const Row& row);

}  // namespace vtx::tool
