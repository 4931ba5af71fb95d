#include "base/text_field.h"

namespace app {

std::string TextField::value() const {
    if (m_row.image.size() < m_offset) return {};
    return std::string(txt::trimmedRight(std::string_view(m_row.image).substr(m_offset, m_size)));
}

void TextField::set(std::string_view text) {
    std::string padded(text.substr(0, m_size));
    padded.resize(m_size, ' ');
    reserve();
    m_row.image.replace(m_offset, m_size, padded);
}

void TextField::fill(char byte) {
    reserve();
    m_row.image.replace(m_offset, m_size, std::string(m_size, byte));
}

// A buffer no operation has sized yet grows to hold the field.
void TextField::reserve() {
    if (m_row.image.size() < m_offset + m_size) m_row.image.resize(m_offset + m_size, ' ');
}

rt::Binding TextField::binding() {
    return {[field = *this] { return field.value(); },
            [field = *this](const std::string& text) mutable { field.set(text); }};
}

TextField textField(rt::ThreadContext& context, DataFile file, int number) {
    const vtx::Declaration& declaration = dataFiles(context).declaration(file);
    return TextField(table(context, file).buffer(), declaration, number);
}

rt::Binding memoBinding(vtx::Row& row, int memo) {
    const auto number = static_cast<std::size_t>(memo);
    return {[&row, number] { return std::string(txt::trimmedRight(row.memos.at(number))); },
            [&row, number](const std::string& value) { row.memos.at(number) = value; }};
}

}  // namespace app
