// The names filters can use: a record buffer's text fields and memos by declared name in any
// case, procedure variables, and which binding wins when a name is bound twice.
#include "runtime/filter_scope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/filter_bindings.h"
#include "tests/support/declaration_builders.h"

namespace rt {
namespace {

using namespace vtx::test;

constexpr auto kCString = static_cast<std::uint8_t>(vtx::FieldType::ZeroTerminatedString);
constexpr auto kPString = static_cast<std::uint8_t>(vtx::FieldType::LengthPrefixedString);

vtx::Declaration sampleDeclaration() {
    vtx::Declaration d;
    d.fields = {field("REC", 0, 0, kGroupType, 27),     field("S:FIXED", 1, 0, kStringType, 5),
                field("S:ZERO", 1, 5, kCString, 6),     field("S:PREFIXED", 1, 11, kPString, 6),
                field("S:NUMBER", 1, 17, kLongType, 4), field("S:ARRAY", 1, 21, kStringType, 2),
                field("S:TAIL", 1, 23, kStringType, 4)};
    d.fields[5].dimensions = {3};
    d.memos = {memo("S:NOTES", 8), memo("S:BLOB", 8, vtx::kMemoBlob)};
    return d;
}

std::optional<std::string> valueOf(const NameScope& scope, std::string_view name) {
    const std::optional<FilterValue> value = scope(name);
    if (!value) return std::nullopt;
    return std::string((*value)());
}

TEST(FilterScope, FindsTheTextFieldsAndMemosOfARecordBuffer) {
    const vtx::Declaration declaration = sampleDeclaration();
    vtx::Row row;
    row.image = std::string("abc  xy\0zzz\x03pqrst", 17) + std::string("\1\0\0\0", 4) + "ab";
    row.memos = {"notes   ", "blob"};
    const NameScope scope = recordScope(declaration, row);
    struct Case {
        std::string_view name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"S:FIXED", "abc  "},       {"s:Fixed", "abc  "},
        {"S:ZERO", "xy"},           {"S:PREFIXED", "pqr"},
        {"S:NOTES", "notes   "},    {"S:TAIL", ""},  // beyond the image's end
        {"S:NUMBER", std::nullopt}, {"S:ARRAY", std::nullopt},
        {"S:BLOB", std::nullopt},   {"REC", std::nullopt},
        {"S:FIXE", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueOf(scope, c.name), c.value) << c.name;

    row.image.replace(0, 5, "xyz  ");  // a source reads the buffer as it is now
    EXPECT_EQ(valueOf(scope, "S:FIXED"), "xyz  ");
}

TEST(FilterScope, BindingsFindVariablesFirstAndTheLaterOfTwoBindings) {
    const vtx::Declaration declaration = sampleDeclaration();
    vtx::Row first{"first", {}};
    vtx::Row second{"secnd", {}};
    std::string variable = "variable";
    std::string other = "other";
    FilterBindings bindings;
    bindings.bindRecord(declaration, first);
    bindings.bind("S:FIXED", variable);
    bindings.bindRecord(declaration, second);
    bindings.bind("Range", variable);
    bindings.bind("RANGE", other);
    const NameScope scope = bindings.scope();
    EXPECT_EQ(valueOf(scope, "s:fixed"), "variable");
    EXPECT_EQ(valueOf(scope, "range"), "other");
    bindings.bind("S:FIXED", other);
    EXPECT_EQ(valueOf(scope, "S:FIXED"), "other");  // the scope follows later bindings

    FilterBindings records;
    records.bindRecord(declaration, first);
    records.bindRecord(declaration, second);
    EXPECT_EQ(valueOf(records.scope(), "S:FIXED"), "secnd");
    EXPECT_EQ(valueOf(chainScopes({}, records.scope()), "S:FIXED"), "secnd");
    EXPECT_EQ(valueOf(chainScopes(recordScope(declaration, first), records.scope()), "S:FIXED"),
              "first");

    records.clear();
    EXPECT_EQ(valueOf(records.scope(), "S:FIXED"), std::nullopt);
}

}  // namespace
}  // namespace rt
