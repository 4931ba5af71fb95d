// The records of a cached page, kept in one buffer: their bytes one after another, and a
// slot per record (offset, lengths, child) in key order. Unpacking a page costs a couple of
// allocations whatever its record count, and so does dropping it.
//
// Invariants:
//   1. Slots are in record order; each slot's bytes lie within the buffer and overlap no
//      other slot's.
//   2. Bytes of records that left the page stay in the buffer, counted as garbage, until
//      an insertion finds more garbage than live bytes and compacts the buffer.
//   3. A view returned by operator[] stays valid until the records change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record.h"

namespace vtx {

class PageRecords {
public:
    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }

    RecordView operator[](std::size_t i) const {
        const Slot& slot = m_slots[i];
        return {std::string_view(m_bytes).substr(slot.offset, slot.length), slot.keyLength,
                slot.child};
    }
    RecordView front() const { return (*this)[0]; }
    RecordView back() const { return (*this)[size() - 1]; }
    std::string_view key(std::size_t i) const {
        const Slot& slot = m_slots[i];
        return std::string_view(m_bytes).substr(slot.offset, slot.keyLength);
    }

    // Inserts a copy of a record held elsewhere (not in these records) before index i.
    void insert(std::size_t i, RecordView record);
    void append(RecordView record) { insert(size(), record); }
    // Appends a record whose bytes are the first `shared` bytes of the last record (none when
    // empty), then `rest`. The caller has checked that the last record is that long.
    void appendSharing(std::size_t shared, std::string_view rest, std::uint16_t keyLength);
    void erase(std::size_t i);
    void setChild(std::size_t i, std::int32_t child) { m_slots[i].child = child; }
    // Overwrites the data of record i with data of the same length.
    void replaceData(std::size_t i, std::string_view data);
    // Moves the records from index `from` on to the end of `to`.
    void moveTail(std::size_t from, PageRecords& to);
    void reserve(std::size_t count, std::size_t bytes);

private:
    struct Slot {
        std::uint32_t offset = 0;
        std::uint16_t length = 0;
        std::uint16_t keyLength = 0;
        std::int32_t child = 0;
    };

    void compact();

    std::string m_bytes;
    std::vector<Slot> m_slots;
    std::size_t m_garbage = 0;  // bytes in m_bytes that no slot refers to
};

}  // namespace vtx
