// The definition stream: its exact bytes for a small table, its cutting into blocks, and
// the comparison of a stored stream with a declaration when a table opens.
#include "storage/definition_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vtx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes from numbers (one byte each) and text (its characters, no terminator).
Bytes bytes(std::initializer_list<std::variant<int, const char*>> parts) {
    Bytes out;
    for (const auto& part : parts) {
        if (const int* value = std::get_if<int>(&part)) {
            out.push_back(static_cast<std::uint8_t>(*value));
        } else {
            const std::string text = std::get<const char*>(part);
            out.insert(out.end(), text.begin(), text.end());
        }
    }
    return out;
}

FieldDeclaration field(int level, std::uint32_t offset, FieldType type, std::uint32_t elementSize) {
    FieldDeclaration f;
    f.level = level;
    f.offset = offset;
    f.typeCode = static_cast<std::uint8_t>(type);
    f.elementSize = elementSize;
    return f;
}

// A 20-byte record: AMOUNT, a packed decimal of 5 bytes with 2 decimals; NAME, a string of
// 10 with a picture; an unnamed group of 5. A blob memo NOTES with an empty external name,
// and a key BYNAME with no external name on NAME and AMOUNT descending.
Declaration sample() {
    Declaration d;
    d.fields.push_back(field(0, 0, FieldType::Group, 20));
    FieldDeclaration amount = field(1, 0, FieldType::PackedDecimal, 5);
    amount.name = "AMOUNT";
    amount.decimalPlaces = 2;
    FieldDeclaration name = field(1, 5, FieldType::FixedString, 10);
    name.name = "NAME";
    name.picture = "@s10";
    d.fields.insert(d.fields.end(), {amount, name, field(1, 15, FieldType::Group, 5)});

    MemoDeclaration notes;
    notes.externalName = "";
    notes.name = "NOTES";
    notes.size = 1000;
    notes.flags = kMemoBlob;
    d.memos.push_back(notes);

    KeyDeclaration byName;
    byName.name = "BYNAME";
    byName.flags = kKeyNoCase | kKeyUncompared10;
    byName.components = {{1, false}, {0, true}};
    d.keys.push_back(byName);
    return d;
}

TableDescriptors build(const Declaration& declaration) {
    TableDescriptors built;
    EXPECT_EQ(buildDescriptors(declaration, built), kOk);
    return built;
}

// clang-format off
const Bytes kSampleStream = bytes({
    0x02, 0x00,  // format level 2: a memo is a blob
    0x14, 0x00,  // record length 20
    0x03, 0x00,  // fields
    0x01, 0x00,  // memos
    0x01, 0x00,  // keys
    // AMOUNT: type, offset, name, element count, size, overlap flag, field number,
    // decimal places, element size
    0x0A, 0x00, 0x00, "AMOUNT", 0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x05,
    // NAME: the same items, then size and picture
    0x12, 0x05, 0x00, "NAME", 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x0A, 0x00, "@s10", 0x00,
    // the group, with an absent name
    0x16, 0x0F, 0x00, 0x00, 0x01, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00,
    // NOTES: empty external name, name, size 1000, flags
    0x00, 0x00, "NOTES", 0x00, 0xE8, 0x03, 0x04, 0x00,
    // BYNAME: absent external name, name, flags, components (field, descending)
    0x00, 0x01, "BYNAME", 0x00, 0x14, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00,
});
// clang-format on
constexpr std::size_t kMemoFlagsAt = 76;  // u16
constexpr std::size_t kKeyFlagsAt = 87;

TEST(DefinitionStream, BytesOfASmallTable) {
    EXPECT_EQ(encodeDefinition(build(sample())), kSampleStream);

    Declaration textMemo = sample();
    textMemo.memos[0].flags = kMemoBinary;
    const Bytes stream = encodeDefinition(build(textMemo));
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 2), bytes({0x01, 0x00}));
}

TEST(DefinitionStream, CutIntoBlocksOf512Bytes) {
    // One field whose name sets the stream's length.
    const auto withStreamLength = [](std::size_t length) {
        TableDescriptors d;
        d.fields.push_back({});
        d.fields[0].name = "";
        const std::size_t base = encodeDefinition(d).size();  // empty name: 2 bytes
        d.fields[0].name = std::string(length - base + 1, 'N');
        return d;
    };
    struct Case {
        std::size_t length;
        std::vector<std::size_t> blockSizes;
    };
    const Case cases[] = {{511, {511}}, {512, {512}}, {513, {512, 1}}, {1100, {512, 512, 76}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const TableDescriptors d = withStreamLength(c.length);
        const std::vector<Bytes> blocks = definitionBlocks(d);
        std::vector<std::size_t> sizes;
        Bytes joined;
        for (const Bytes& block : blocks) {
            sizes.push_back(block.size());
            joined.insert(joined.end(), block.begin(), block.end());
        }
        EXPECT_EQ(sizes, c.blockSizes);
        EXPECT_EQ(joined, encodeDefinition(d));
    }
}

TEST(DefinitionCompare, StoredAgainstDeclared) {
    struct Case {
        const char* what;
        std::function<void(Declaration&)> changeStored;
        std::function<void(Declaration&)> changeDeclared;
        ErrorCode expected;
    };
    const auto same = [](Declaration&) {};
    const Case cases[] = {
        {"the same declaration", same, same, kOk},
        {"memo flags differ", same, [](Declaration& d) { d.memos[0].flags |= kMemoBinary; }, kOk},
        {"key bit 10h differs, declared set",
         [](Declaration& d) { d.keys[0].flags &= ~kKeyUncompared10; }, same, kOk},
        {"key bit 10h differs, declared clear", same,
         [](Declaration& d) { d.keys[0].flags &= ~kKeyUncompared10; }, kInvalidRecordDeclaration},
        {"a key flag other than 10h", same,
         [](Declaration& d) { d.keys[0].flags |= kKeyDuplicates; }, kInvalidRecordDeclaration},
        {"a memo turned from blob to text, which changes the format level", same,
         [](Declaration& d) { d.memos[0].flags = 0; }, kInvalidRecordDeclaration},
        {"a field name", same, [](Declaration& d) { d.fields[2].name = "NAMES"; },
         kInvalidRecordDeclaration},
        {"a field size", same, [](Declaration& d) { d.fields[2].elementSize = 11; },
         kInvalidRecordDeclaration},
        {"a field offset", same, [](Declaration& d) { d.fields[2].offset = 6; },
         kInvalidRecordDeclaration},
        {"a picture", same, [](Declaration& d) { d.fields[2].picture = "@s9"; },
         kInvalidRecordDeclaration},
        {"decimal places", same, [](Declaration& d) { d.fields[1].decimalPlaces = 3; },
         kInvalidRecordDeclaration},
        {"an absent name stored, an empty one declared", same,
         [](Declaration& d) { d.fields[3].name = ""; }, kInvalidRecordDeclaration},
        {"an empty name stored, an absent one declared", same,
         [](Declaration& d) { d.memos[0].externalName.reset(); }, kInvalidRecordDeclaration},
        {"components in another order", same,
         [](Declaration& d) { std::swap(d.keys[0].components[0], d.keys[0].components[1]); },
         kInvalidRecordDeclaration},
        {"a component fewer", same, [](Declaration& d) { d.keys[0].components.pop_back(); },
         kInvalidRecordDeclaration},
        {"a component's direction", same,
         [](Declaration& d) { d.keys[0].components[1].descending = false; },
         kInvalidRecordDeclaration},
        {"a memo size", same, [](Declaration& d) { d.memos[0].size = 999; },
         kInvalidRecordDeclaration},
        {"a key more", same, [](Declaration& d) { d.keys.push_back(d.keys[0]); },
         kInvalidRecordDeclaration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Declaration stored = sample();
        Declaration declared = sample();
        c.changeStored(stored);
        c.changeDeclared(declared);
        EXPECT_EQ(compareDefinition(encodeDefinition(build(stored)), build(declared)), c.expected);
    }
}

// Every stored bit is compared except the memo flags word and bit 10h of the key's flags.
TEST(DefinitionCompare, EveryOtherBitOfTheStoredStreamCounts) {
    const TableDescriptors declared = build(sample());
    ASSERT_EQ(kSampleStream[kMemoFlagsAt], kMemoBlob);
    ASSERT_EQ(kSampleStream[kKeyFlagsAt], kKeyNoCase | kKeyUncompared10);
    for (std::size_t at = 0; at < kSampleStream.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes stored = kSampleStream;
            stored[at] ^= static_cast<std::uint8_t>(1 << bit);
            const bool free =
                at == kMemoFlagsAt || at == kMemoFlagsAt + 1 || (at == kKeyFlagsAt && bit == 4);
            EXPECT_EQ(compareDefinition(stored, declared), free ? kOk : kInvalidRecordDeclaration)
                << "byte " << at << " bit " << bit;
        }
    }
}

// A stream read past its end reads zero bytes, so a cut is noticed exactly when it drops a
// byte that is not zero; bytes after the last item are not read.
TEST(DefinitionCompare, StreamCutShortOrLonger) {
    const TableDescriptors declared = build(sample());
    for (std::size_t length = 0; length < kSampleStream.size(); ++length) {
        const Bytes stored(kSampleStream.begin(), kSampleStream.begin() + length);
        const bool droppedOnlyZeros = std::all_of(
            kSampleStream.begin() + length, kSampleStream.end(), [](int b) { return b == 0; });
        EXPECT_EQ(compareDefinition(stored, declared),
                  droppedOnlyZeros ? kOk : kInvalidRecordDeclaration)
            << "cut to " << length;
    }
    Bytes longer = kSampleStream;
    longer.insert(longer.end(), 512, 0xAB);
    EXPECT_EQ(compareDefinition(longer, declared), kOk);
}

TEST(DefinitionStream, ReadsBackWhatItWrote) {
    const TableDescriptors written = build(sample());
    TableDescriptors read;
    ASSERT_TRUE(decodeDefinition(kSampleStream, read));
    EXPECT_EQ(encodeDefinition(read), kSampleStream);
    ASSERT_EQ(read.keys.size(), 1u);
    EXPECT_EQ(read.keys[0].size, written.keys[0].size);
    EXPECT_FALSE(read.fields[2].name.has_value()) << "an absent name stays absent";
    EXPECT_EQ(read.memos[0].externalName, std::optional<std::string>(""));

    for (std::size_t length = 0; length < kSampleStream.size(); ++length) {
        const Bytes cut(kSampleStream.begin(), kSampleStream.begin() + length);
        EXPECT_FALSE(decodeDefinition(cut, read)) << "cut at " << length;
    }
}

}  // namespace
}  // namespace vtx
