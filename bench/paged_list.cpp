// What the engines' lists must agree on.
#include "bench/paged_list.h"

namespace vtx::bench {

std::string describeRows(const ShownRows& rows) {
    std::string described;
    for (const std::vector<std::string>& row : rows)
        described += (described.empty() ? "" : ",") + row.at(0) + "/" + row.at(2);
    return described;
}

}  // namespace vtx::bench
