// Writing the definition stream and comparing a stored one with a declaration. The items are
// listed once, in stream order, by visitItems: a writer appends each item, a comparer reads
// the stored stream alongside and notes any item that differs.
#include "storage/definition_stream.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace vtx {

namespace {

using Stream = std::vector<std::uint8_t>;

void appendString(Stream& out, const std::optional<std::string>& text) {
    if (!text) {
        out.insert(out.end(), {0x00, 0x01});
    } else if (text->empty()) {
        out.insert(out.end(), {0x00, 0x00});
    } else {
        out.insert(out.end(), text->begin(), text->end());
        out.push_back(0x00);
    }
}

// Visits the items of the stream that `d` produces. A u16 item keeps the low 16 bits of its
// value. `mayDiffer` marks the bits of an item that a stored definition may hold otherwise.
template <typename Visitor>
void visitItems(const TableDescriptors& d, Visitor& v) {
    const bool anyBlob = std::any_of(d.memos.begin(), d.memos.end(),
                                     [](const MemoDescriptor& memo) { return memo.isBlob(); });
    v.u16(anyBlob ? 2 : 1);
    v.u16(d.recordLength);
    v.u16(d.fields.size());
    v.u16(d.memos.size());
    v.u16(d.keys.size());
    for (const FieldDescriptor& field : d.fields) {
        v.u8(field.typeCode);
        v.u16(field.offset);
        v.string(field.name);
        v.u16(field.elementCount);
        v.u16(field.size);
        v.u16(field.overlaps ? 1 : 0);
        v.u16(field.number);
        if (field.isDecimal()) {
            v.u8(field.decimalPlaces);
            v.u8(static_cast<std::uint8_t>(field.elementSize));
        }
        if (field.isString()) {
            v.u16(field.size);
            v.string(field.picture);
        }
    }
    for (const MemoDescriptor& memo : d.memos) {
        v.string(memo.externalName);
        v.string(memo.name);
        v.u16(memo.size);
        v.u16(memo.flags, 0xFFFF);  // stored for other drivers, not interpreted here
    }
    for (const KeyDescriptor& key : d.keys) {
        v.string(key.externalName);
        v.string(key.name);
        v.u8(key.flags, key.flags & kKeyUncompared10);
        v.u16(key.components.size());
        for (const KeyComponent& component : key.components) {
            v.u16(component.field);
            v.u16(component.descending ? 1 : 0);
        }
    }
}

class StreamWriter {
public:
    void u8(std::uint8_t value, std::uint8_t /*mayDiffer*/ = 0) { m_bytes.push_back(value); }
    void u16(std::size_t value, std::uint16_t /*mayDiffer*/ = 0) {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void string(const std::optional<std::string>& text) { appendString(m_bytes, text); }

    Stream take() { return std::move(m_bytes); }

private:
    Stream m_bytes;
};

// Reads a stored stream item by item, as zero bytes past its end, and keeps whether every
// item matched the declared one.
class StoredStreamComparer {
public:
    explicit StoredStreamComparer(std::span<const std::uint8_t> stored) : m_stored(stored) {}

    void u8(std::uint8_t declared, std::uint8_t mayDiffer = 0) {
        note(((nextByte() ^ declared) & ~mayDiffer & 0xFF) == 0);
    }
    void u16(std::size_t declared, std::uint16_t mayDiffer = 0) {
        const unsigned low = nextByte();
        const unsigned stored = low | (unsigned{nextByte()} << 8);
        note(((stored ^ declared) & ~unsigned{mayDiffer} & 0xFFFF) == 0);
    }
    // A stored string equals the declared one exactly when its bytes are the declared
    // string's encoding: no string's encoding begins with another's.
    void string(const std::optional<std::string>& declared) {
        Stream encoded;
        appendString(encoded, declared);
        for (std::uint8_t byte : encoded)
            note(nextByte() == byte);
    }

    bool matches() const { return m_matches; }

private:
    std::uint8_t nextByte() {
        const std::uint8_t byte = m_next < m_stored.size() ? m_stored[m_next] : 0;
        ++m_next;
        return byte;
    }
    void note(bool itemMatches) { m_matches = m_matches && itemMatches; }

    std::span<const std::uint8_t> m_stored;
    std::size_t m_next = 0;
    bool m_matches = true;
};

}  // namespace

std::vector<std::uint8_t> encodeDefinition(const TableDescriptors& descriptors) {
    StreamWriter writer;
    visitItems(descriptors, writer);
    return writer.take();
}

std::vector<std::vector<std::uint8_t>> definitionBlocks(const TableDescriptors& descriptors) {
    const Stream stream = encodeDefinition(descriptors);
    std::vector<Stream> blocks;
    for (std::size_t start = 0; start < stream.size(); start += kDefinitionBlockSize) {
        const std::size_t end = std::min(stream.size(), start + kDefinitionBlockSize);
        blocks.emplace_back(stream.begin() + start, stream.begin() + end);
    }
    return blocks;
}

ErrorCode compareDefinition(std::span<const std::uint8_t> stored,
                            const TableDescriptors& declared) {
    StoredStreamComparer comparer(stored);
    visitItems(declared, comparer);
    return comparer.matches() ? kOk : kInvalidRecordDeclaration;
}

}  // namespace vtx
