// Registering and finding the names of a procedure's filters.
#include "runtime/filter_bindings.h"

#include "text/ascii.h"

namespace rt {

void FilterBindings::bind(std::string_view name, const std::string& variable) {
    // Keeps a way to read the variable, not its text, so a filter sees the value of the moment.
    // Names are upper-cased here and in find(), so case does not matter.
    m_variables[txt::asciiUpper(name)] = [&variable] { return std::string_view(variable); };
}

void FilterBindings::bindRecord(const vtx::Declaration& declaration, const vtx::Row& buffer) {
    // In front, so that find() asks the latest buffer first and it hides an earlier one's equal
    // names.
    m_records.insert(m_records.begin(), recordScope(declaration, buffer));
}

void FilterBindings::clear() {
    m_variables.clear();
    m_records.clear();
}

std::optional<FilterValue> FilterBindings::find(std::string_view name) const {
    if (const auto it = m_variables.find(txt::asciiUpper(name)); it != m_variables.end())
        return it->second;
    for (const NameScope& record : m_records)
        if (std::optional<FilterValue> value = record(name)) return value;
    return std::nullopt;
}

NameScope FilterBindings::scope() const {
    return [this](std::string_view name) { return find(name); };
}

}  // namespace rt
