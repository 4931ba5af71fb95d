// Building descriptors from declarations: the overlap rule, the contents of field and key
// descriptors, and each way a declaration is refused.
#include "storage/descriptors.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vtx {
namespace {

// Each test assembles a Declaration with the small builders below, passes it to buildDescriptors
// and compares the returned code and the filled TableDescriptors with values worked out by hand. A
// declaration's field list starts with the record itself, a group at level 0, and the level
// numbers of the entries after it give their nesting. The built list leaves the record out, so
// declared entry 1 becomes field 0, and key components use that second numbering.
constexpr std::uint8_t kByte = static_cast<std::uint8_t>(FieldType::UnsignedByte);
constexpr std::uint8_t kLong = static_cast<std::uint8_t>(FieldType::Long);
constexpr std::uint8_t kDecimal = static_cast<std::uint8_t>(FieldType::PackedDecimal);
constexpr std::uint8_t kString = static_cast<std::uint8_t>(FieldType::FixedString);
constexpr std::uint8_t kGroup = static_cast<std::uint8_t>(FieldType::Group);
// This code is refused on a field that overlaps nothing but accepted inside an overlapping group;
// both outcomes are tested.
constexpr std::uint8_t kUnsupported = 99;

// Dimensions are left unset, so a caller wanting an array adds them afterwards. Without an
// explicit size even a byte or string is declared with 4 bytes.
FieldDeclaration field(int level, std::uint32_t offset, std::uint8_t type,
                       std::uint32_t elementSize = 4) {
    FieldDeclaration f;
    f.level = level;
    f.offset = offset;
    f.typeCode = type;
    f.elementSize = elementSize;
    return f;
}

KeyDeclaration keyOn(std::vector<KeyComponentDeclaration> components, std::uint8_t flags = 0) {
    KeyDeclaration k;
    k.flags = flags;
    k.components = std::move(components);
    return k;
}

MemoDeclaration memoOf(std::uint32_t size) {
    MemoDeclaration m;
    m.size = size;
    return m;
}

// A record of 100 bytes holding the given fields.
Declaration withFields(std::vector<FieldDeclaration> fields) {
    Declaration d;
    // The record has to come first: its element size becomes the record length, and the error
    // cases change it as entry 0.
    d.fields.push_back(field(0, 0, kGroup, 100));
    d.fields.insert(d.fields.end(), fields.begin(), fields.end());
    return d;
}

// At the same or a shallower level, a field overlaps when its offset is not above the previous
// entry's. A deeper field takes the flag of the group around it, whatever its offset. Going back
// to a shallower level drops the flags of the groups left behind.
TEST(DescriptorOverlap, FollowsOffsetsLevelsAndEnclosingGroups) {
    struct Case {
        const char* what;
        std::vector<FieldDeclaration> fields;
        std::vector<bool> overlaps;
    };
    // In the last case the empty group repeats the string's offset 0 and is flagged. The long at
    // offset 8 lies past it, yet stays flagged because it is still on the group's level; the level
    // 1 field at 20 leaves that level and is clear.
    const Case cases[] = {
        {"fields one after another", {field(1, 0, kLong), field(1, 4, kLong)}, {false, false}},
        {"a second field at the offset of the first, same level",
         {field(1, 0, kLong), field(1, 0, kString)},
         {false, true}},
        {"a field before the previous one, same level",
         {field(1, 8, kLong), field(1, 4, kLong)},
         {false, true}},
        {"the first field of a group, at the group's offset",
         {field(1, 0, kGroup, 8), field(2, 0, kLong), field(2, 4, kLong)},
         {false, false, false}},
        {"a deeper field at a lower offset",
         {field(1, 8, kGroup, 8), field(2, 4, kLong)},
         {false, false}},
        {"every field inside an overlapping group, whatever its type",
         {field(1, 0, kString, 8), field(1, 0, kGroup, 8), field(2, 0, kUnsupported),
          field(2, 4, kLong)},
         {false, true, true, true}},
        {"leaving an overlapping group restores the flag",
         {field(1, 0, kString, 8), field(1, 0, kGroup, 8), field(2, 0, kLong), field(1, 8, kLong)},
         {false, true, true, false}},
        {"leaving two levels at once pops two flags",
         {field(1, 0, kString, 8), field(1, 0, kGroup, 8), field(2, 0, kGroup, 8),
          field(3, 0, kByte), field(1, 8, kLong)},
         {false, true, true, true, false}},
        {"leaving one of two overlapping levels keeps the outer flag",
         {field(1, 0, kString, 8), field(1, 0, kGroup, 8), field(2, 0, kGroup, 4),
          field(3, 0, kByte), field(2, 4, kLong)},
         {false, true, true, true, true}},
        {"a shallower field at the previous offset after a group",
         {field(1, 0, kGroup, 8), field(2, 0, kLong), field(2, 4, kLong), field(1, 4, kLong)},
         {false, false, false, true}},
        {"a group with no fields stays current until a field leaves its level",
         {field(1, 0, kGroup, 20), field(2, 0, kString, 8), field(2, 0, kGroup, 8),
          field(2, 8, kLong), field(1, 20, kLong)},
         {false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableDescriptors built;
        ASSERT_EQ(buildDescriptors(withFields(c.fields), built), kOk);
        // Comparing whole lists also checks the number of fields built, so a descriptor made for
        // the record itself would fail here.
        std::vector<bool> overlaps;
        for (const FieldDescriptor& f : built.fields)
            overlaps.push_back(f.overlaps);
        EXPECT_EQ(overlaps, c.overlaps);
    }
}

TEST(DescriptorContents, FieldsAndKeysFromTheDeclaration) {
    // The fields lie without gaps: 12 elements of 2 bytes fill 0 to 23, the price 24 to 29 and the
    // title 30 to 49. The record length is still 100, taken from the record's own entry and not
    // from these 50 bytes.
    FieldDeclaration codes = field(1, 0, kByte, 2);
    codes.dimensions = {3, 4};
    FieldDeclaration price = field(1, 24, kDecimal, 6);
    price.decimalPlaces = 2;
    FieldDeclaration title = field(1, 30, kString, 20);
    title.name = "TITLE";
    title.picture = "@s20";
    Declaration d = withFields({codes, price, title});
    d.attributes = kAttributeOem;
    // Component 2 is the title and 1 the price, so the first key is 20 + 6 = 26 bytes long and the
    // second 6. Listing them against field order shows that the declared component order is kept.
    d.keys = {keyOn({{2, false}, {1, true}}, kKeyNoCase), keyOn({{1, false}})};

    TableDescriptors built;
    ASSERT_EQ(buildDescriptors(d, built), kOk);
    EXPECT_EQ(built.recordLength, 100u);
    EXPECT_TRUE(built.oem);
    ASSERT_EQ(built.fields.size(), 3u);

    const std::vector<FieldDescriptor>& f = built.fields;
    EXPECT_EQ(f[0].elementCount, 12u);  // CODES: a 3 x 4 array of 2-byte elements
    EXPECT_EQ(f[0].size, 24u);
    EXPECT_EQ(f[0].number, 0);
    EXPECT_EQ(f[1].number, 1);  // PRICE
    EXPECT_EQ(f[1].size, 6u);
    EXPECT_EQ(f[1].decimalPlaces, 2);
    EXPECT_EQ(f[1].elementSize, 6u);
    EXPECT_EQ(f[2].name, "TITLE");
    EXPECT_EQ(f[2].offset, 30u);
    EXPECT_EQ(f[2].picture, "@s20");

    ASSERT_EQ(built.keys.size(), 2u);
    EXPECT_EQ(built.keys[0].number, 0);
    EXPECT_EQ(built.keys[0].size, 26u);
    EXPECT_TRUE(built.keys[0].ignoresCase());
    ASSERT_EQ(built.keys[0].components.size(), 2u);
    EXPECT_EQ(built.keys[0].components[1].field, 1);
    EXPECT_TRUE(built.keys[0].components[1].descending);
    EXPECT_EQ(built.keys[1].number, 1);
    EXPECT_EQ(built.keys[1].size, 6u);
}

// Each limit is tested as a pair, the largest accepted value and the next one up, so a comparison
// that is off by one fails.
TEST(DescriptorErrors, RefusedDeclarationsAndTheLimits) {
    const auto key = [](std::uint16_t field) { return keyOn({{field, false}}); };
    struct Case {
        const char* what;
        // Indexes into d.fields are one higher than field numbers: d.fields[1] is field 0, the one
        // key(0) names.
        std::function<void(Declaration&)> change;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"the record is not a group", [](Declaration& d) { d.fields[0].typeCode = kString; },
         kInvalidFieldType},
        {"no record at all", [](Declaration& d) { d.fields.clear(); }, kInvalidFieldType},
        {"a key component is an array field",
         [&](Declaration& d) {
             d.fields[1].dimensions = {2};
             d.keys.push_back(key(0));
         },
         kInvalidFieldType},
        {"a key component names no field", [&](Declaration& d) { d.keys.push_back(key(2)); },
         kInvalidFieldType},
        {"a key component is a one-element array",
         [&](Declaration& d) {
             // The number of elements decides, not the presence of dimensions, so a single element
             // may be a key component.
             d.fields[1].dimensions = {1};
             d.keys.push_back(key(0));
         },
         kOk},
        {"an unsupported type that overlaps nothing",
         [](Declaration& d) { d.fields[2].typeCode = kUnsupported; }, kUnsupportedDataType},
        {"the second decimal form, overlapping nothing",
         [](Declaration& d) { d.fields[2].typeCode = 11; }, kUnsupportedDataType},
        {"a record of 15,104 bytes", [](Declaration& d) { d.fields[0].elementSize = 15104; }, kOk},
        {"a record of 15,105 bytes", [](Declaration& d) { d.fields[0].elementSize = 15105; },
         kInvalidRecordDeclaration},
        {"240 keys", [&](Declaration& d) { d.keys.assign(240, key(0)); }, kOk},
        {"241 keys", [&](Declaration& d) { d.keys.assign(241, key(0)); },
         kInvalidRecordDeclaration},
        {"255 memos", [](Declaration& d) { d.memos.assign(255, memoOf(10)); }, kOk},
        {"256 memos", [](Declaration& d) { d.memos.assign(256, memoOf(10)); },
         kInvalidRecordDeclaration},
        {"a memo of 64,000 bytes", [](Declaration& d) { d.memos.push_back(memoOf(64000)); }, kOk},
        {"a memo of 64,001 bytes", [](Declaration& d) { d.memos.push_back(memoOf(64001)); },
         kInvalidRecordDeclaration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh so that no change reaches the next case. The two longs lie side by side and
        // neither overlaps, which the unsupported type cases need in order to be refused.
        Declaration d = withFields({field(1, 0, kLong), field(1, 4, kLong)});
        c.change(d);
        TableDescriptors built;
        built.recordLength = 7;  // left as it was when the declaration is refused
        EXPECT_EQ(buildDescriptors(d, built), c.expected);
        if (c.expected != kOk) {
            EXPECT_EQ(built.recordLength, 7u);
        }
    }
}

}  // namespace
}  // namespace vtx
