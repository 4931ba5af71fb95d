// Value sources of record fields and memos, and the chaining of scopes.
#include "runtime/filter_scope.h"

#include <utility>

#include "text/ascii.h"
#include "vtx/field_codec.h"

namespace rt {

namespace {

using vtx::FieldType;

// The bytes of a field, as far as the image holds them.
std::string_view fieldBytes(const vtx::Row& buffer, std::uint32_t offset, std::uint32_t size) {
    const std::string_view image = buffer.image;
    // Past the end substr would throw; exactly at the end there is nothing to read either, so both
    // give an empty view.
    if (offset >= image.size()) return {};
    // A field that runs over the end is cut: with a 10-byte image, offset 8 and size 5 give 2
    // bytes.
    return image.substr(offset, size);
}

std::optional<FilterValue> fieldValue(const vtx::FieldDeclaration& field, const vtx::Row& buffer) {
    if (!field.dimensions.empty()) return std::nullopt;
    const std::uint32_t offset = field.offset;
    const std::uint32_t size = field.elementSize;
    const auto type = static_cast<FieldType>(field.typeCode);
    if (!vtx::isStringType(type) && type != FieldType::Group) return std::nullopt;
    // Offset, size and type are copied, so the source no longer needs the declaration. The buffer
    // is held by reference and must outlive the source; each call reads its current image.
    return [&buffer, offset, size, type] {
        return vtx::storedCharacters(type, fieldBytes(buffer, offset, size));
    };
}

}  // namespace

NameScope recordScope(const vtx::Declaration& declaration, const vtx::Row& buffer) {
    return [&declaration, &buffer](std::string_view name) -> std::optional<FilterValue> {
        // fields[0] is the record itself, never named in a filter.
        for (std::size_t i = 1; i < declaration.fields.size(); ++i) {
            const vtx::FieldDeclaration& field = declaration.fields[i];
            // The first field with the name decides. If it is an array or a number the answer is
            // none, and a memo of the same name is not tried.
            if (field.name && txt::sameIgnoringCase(*field.name, name))
                return fieldValue(field, buffer);
        }
        for (std::size_t i = 0; i < declaration.memos.size(); ++i) {
            const vtx::MemoDeclaration& memo = declaration.memos[i];
            if (!memo.name || !txt::sameIgnoringCase(*memo.name, name)) continue;
            if (memo.flags & (vtx::kMemoBinary | vtx::kMemoBlob)) return std::nullopt;
            return [&buffer, i] {
                // The index comes from the declaration, so it is checked at each call against the
                // memos the buffer holds then; a memo it lacks reads as empty.
                return i < buffer.memos.size() ? std::string_view(buffer.memos[i])
                                               : std::string_view();
            };
        }
        return std::nullopt;
    };
}

NameScope chainScopes(NameScope first, NameScope then) {
    return [first = std::move(first),
            then = std::move(then)](std::string_view name) -> std::optional<FilterValue> {
        // Calling an empty std::function throws, hence the test. A name that first refuses, for
        // whatever reason, goes on to then.
        if (first)
            if (std::optional<FilterValue> value = first(name)) return value;
        if (then) return then(name);
        return std::nullopt;
    };
}

}  // namespace rt
