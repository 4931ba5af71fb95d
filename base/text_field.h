// TextField: a STRING field of a thread's record buffer, exactly its size and padded with
// spaces. Comparisons ignore the padding; the window shows the value without it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/data_files.h"
#include "runtime/binding.h"
#include "text/ascii.h"

namespace app {

class TextField {
public:
    TextField(vtx::Row& row, const vtx::FieldDeclaration& field)
        : m_row(row), m_offset(field.offset), m_size(field.elementSize) {}
    // Field `number` (from 0, as the data dictionary numbers them) of a row of the declaration.
    TextField(vtx::Row& row, const vtx::Declaration& declaration, int number)
        : TextField(row, declaration.fields.at(static_cast<std::size_t>(number) + 1)) {}

    // The value without its trailing spaces.
    std::string value() const;
    // Cut or padded with spaces to the field's size.
    void set(std::string_view text);
    // Every byte the same (zero bytes: the lowest value a key can hold).
    void fill(char byte);
    bool operator==(std::string_view text) const { return value() == txt::trimmedRight(text); }

    rt::Binding binding();

private:
    void reserve();

    vtx::Row& m_row;
    std::uint32_t m_offset;
    std::uint32_t m_size;
};

// Field `number` (from 0, as the data dictionary numbers them) of the thread's buffer.
TextField textField(rt::ThreadContext& context, DataFile file, int number);

// A memo of a row for a window, shown without the blanks that pad it in the file. The memo is
// looked up at every use, since a read may replace the row's memos.
rt::Binding memoBinding(vtx::Row& row, int memo);

}  // namespace app
