// Moving or copying every record of a table to a new table number, in the same data file or
// another one, for the table-by-table copy and rename.
//
// Each record keeps its kind; the table number in its key becomes the target's, and every
// record number it carries (a data record's and a memo chunk's key, a key entry's key or
// data, a statistics record's build mark) is shifted by the same amount, so that the moved
// rows take numbers the target file has not issued yet. Definition blocks are copied as
// they are. The table name record is the caller's.
#pragma once

#include <cstdint>

#include "storage/descriptors.h"
#include "storage/store.h"
#include "vtx/error_codes.h"

namespace vtx {

struct TableTransfer {
    Store& source;
    std::uint32_t sourceTable;
    Store& target;
    std::uint32_t targetTable;
    std::uint32_t recordShift;  // added to every record number
    bool removeSource;          // removes each source record once it is written
};

// Writes the records over and raises the target's issue counter to the highest record
// number they now carry. Both stores must be out of their read phase. A record that does
// not fit the table's layout, or a number that would run past the last one a file can
// issue, gives 36 (the transfer stops; the caller discards).
ErrorCode transferTable(const TableTransfer& transfer, const TableDescriptors& descriptors);

}  // namespace vtx
