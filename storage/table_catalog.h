// What a data file says about its own tables, read without a declaration: the table names
// and numbers, and each table's stored definition. Tools and checks use it; the program
// opens tables through its declarations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/descriptors.h"
#include "storage/store.h"

namespace vtx {

struct StoredTable {
    std::string name;
    std::uint32_t number = 0;
    bool definitionReadable = false;
    TableDescriptors descriptors;  // as the stored definition says, when readable
};

// Every table of the file, in the order of their names.
ErrorCode listTables(Store& store, std::vector<StoredTable>& tables);

// Checks the records of every table against its stored definition: the rows' count, the
// key entries of every complete key against what the rows encode, the memo chunks; and
// that every record belongs to a table the file names, none numbered above the issue
// counter. One line per defect; none when the tables are sound.
ErrorCode verifyTables(Store& store, std::vector<std::string>& problems);

}  // namespace vtx
