// FilterBindings: the names a procedure binds for the filters of its views: its variables
// (a list's range values such as "BRW1::Sort1:Save:P_:User") and the record buffers of its
// files (so that a filter over one file can name another file's fields, as "U_:Name").
//
// A name bound twice keeps the later binding; variables are found before record fields.
// Bound variables and buffers must outlive the bindings, and the bindings every scope
// taken from them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/filter_scope.h"

namespace rt {

class FilterBindings {
public:
    void bind(std::string_view name, const std::string& variable);
    void bindRecord(const vtx::Declaration& declaration, const vtx::Row& buffer);
    // Drops every binding (a procedure does so when it closes).
    void clear();

    std::optional<FilterValue> find(std::string_view name) const;
    // A scope that looks names up in these bindings as they are at each look-up.
    NameScope scope() const;

private:
    std::map<std::string, FilterValue, std::less<>> m_variables;  // by upper-cased name
    std::vector<NameScope> m_records;                             // latest first
};

}  // namespace rt
