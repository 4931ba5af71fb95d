// PageRow: one row of a list's page, as the browse engine keeps it.
#pragma once

#include <string>
#include <vector>

namespace browse {

struct PageRow {
    std::vector<std::string> columns;  // the layout's columns, shown or not, in order
    std::string range;                 // the current order's range field; empty without one
    std::string position;              // the view's position of the record, 512 characters
};

}  // namespace browse
