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

std::uint16_t formatLevel(const TableDescriptors& d) {
    const bool anyBlob = std::any_of(d.memos.begin(), d.memos.end(),
                                     [](const MemoDescriptor& memo) { return memo.isBlob(); });
    return anyBlob ? 2 : 1;
}

// Visits the items of the stream in order, on descriptors that are read (writing,
// comparing) or filled in (reading a stored stream). A u16 item keeps the low 16 bits of its
// value. `mayDiffer` marks the bits of an item that a stored definition may hold otherwise.
// A count visits the length of a list and, when reading, sizes the list before its items.
template <typename D, typename Visitor>
void visitItems(D& d, Visitor& v) {
    v.fixed16(formatLevel(d));
    v.u16(d.recordLength);
    v.count(d.fields);
    v.count(d.memos);
    v.count(d.keys);
    for (auto& field : d.fields) {
        v.u8(field.typeCode);
        v.u16(field.offset);
        v.string(field.name);
        v.u16(field.elementCount);
        v.u16(field.size);
        v.flag(field.overlaps);
        v.u16(field.number);
        if (field.isDecimal()) {
            v.u8(field.decimalPlaces);
            v.u8(field.elementSize);
        }
        if (field.isString()) {
            v.u16(field.size);
            v.string(field.picture);
        }
    }
    for (auto& memo : d.memos) {
        v.string(memo.externalName);
        v.string(memo.name);
        v.u16(memo.size);
        v.u16(memo.flags, 0xFFFF);  // stored for other drivers, not interpreted here
    }
    for (auto& key : d.keys) {
        v.string(key.externalName);
        v.string(key.name);
        v.u8(key.flags, key.flags & kKeyUncompared10);
        v.count(key.components);
        for (auto& component : key.components) {
            v.u16(component.field);
            v.flag(component.descending);
        }
    }
}

class StreamWriter {
public:
    template <typename T>
    void u8(const T& value, std::uint8_t /*mayDiffer*/ = 0) {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
    }
    template <typename T>
    void u16(const T& value, std::uint16_t /*mayDiffer*/ = 0) {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void fixed16(std::uint16_t value) { u16(value); }
    void flag(bool value) { u16(value ? 1 : 0); }
    template <typename List>
    void count(const List& list) {
        u16(list.size());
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

    template <typename T>
    void u8(const T& declared, std::uint8_t mayDiffer = 0) {
        note(((nextByte() ^ static_cast<unsigned>(declared)) & ~unsigned{mayDiffer} & 0xFF) == 0);
    }
    template <typename T>
    void u16(const T& declared, std::uint16_t mayDiffer = 0) {
        const unsigned low = nextByte();
        const unsigned stored = low | (unsigned{nextByte()} << 8);
        note(((stored ^ static_cast<unsigned>(declared)) & ~unsigned{mayDiffer} & 0xFFFF) == 0);
    }
    void fixed16(std::uint16_t declared) { u16(declared); }
    void flag(bool declared) { u16(declared ? 1 : 0); }
    template <typename List>
    void count(const List& list) {
        u16(list.size());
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

// Fills descriptors from a stored stream. Reading past the end of the stream, or a string
// without its terminator, makes the stream malformed.
class StoredStreamReader {
public:
    explicit StoredStreamReader(std::span<const std::uint8_t> stored) : m_stored(stored) {}

    template <typename T>
    void u8(T& target, std::uint8_t /*mayDiffer*/ = 0) {
        target = static_cast<T>(nextByte());
    }
    template <typename T>
    void u16(T& target, std::uint16_t /*mayDiffer*/ = 0) {
        const unsigned low = nextByte();
        target = static_cast<T>(low | (unsigned{nextByte()} << 8));
    }
    void fixed16(std::uint16_t /*computed from the items*/) {
        nextByte();
        nextByte();
    }
    void flag(bool& target) {
        std::uint16_t value = 0;
        u16(value);
        target = value != 0;
    }
    template <typename List>
    void count(List& list) {
        std::size_t size = 0;
        u16(size);
        list.resize(m_complete ? size : 0);
    }
    void string(std::optional<std::string>& target) {
        std::string text;
        for (std::uint8_t byte = nextByte(); byte != 0 && m_complete; byte = nextByte())
            text.push_back(static_cast<char>(byte));
        if (!text.empty()) {
            target = std::move(text);
        } else {
            target = nextByte() == 0 ? std::optional<std::string>("") : std::nullopt;
        }
    }

    bool complete() const { return m_complete; }

private:
    std::uint8_t nextByte() {
        if (m_next >= m_stored.size()) {
            m_complete = false;
            return 0;
        }
        return m_stored[m_next++];
    }

    std::span<const std::uint8_t> m_stored;
    std::size_t m_next = 0;
    bool m_complete = true;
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

bool decodeDefinition(std::span<const std::uint8_t> stored, TableDescriptors& descriptors) {
    TableDescriptors decoded;
    StoredStreamReader reader(stored);
    visitItems(decoded, reader);
    if (!reader.complete()) return false;
    for (std::size_t k = 0; k < decoded.keys.size(); ++k) {
        KeyDescriptor& key = decoded.keys[k];
        key.number = static_cast<std::uint8_t>(k);
        for (const KeyComponent& component : key.components) {
            if (component.field >= decoded.fields.size()) return false;
            key.size += decoded.fields[component.field].size;
        }
    }
    descriptors = std::move(decoded);
    return true;
}

ErrorCode compareDefinition(std::span<const std::uint8_t> stored,
                            const TableDescriptors& declared) {
    StoredStreamComparer comparer(stored);
    visitItems(declared, comparer);
    return comparer.matches() ? kOk : kInvalidRecordDeclaration;
}

}  // namespace vtx
