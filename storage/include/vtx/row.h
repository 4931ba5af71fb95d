// Rows as the driver reads and writes them through a table handle's record buffer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vtx {

// A row as the store hands it over: the row image and one value per memo (a text
// memo padded with spaces to its size, a blob as long as it is).
struct Row {
    std::string image;
    std::vector<std::string> memos;

    bool operator==(const Row&) const = default;
};

// Selects the rows a dynamic index is built from.
using RowFilter = std::function<bool(const Row&)>;

// The way a sequence reads.
enum class Direction { Forward, Backward };

}  // namespace vtx
