// A page's records in one buffer: insertion, removal, splitting off and compaction.
#include "storage/page_records.h"

#include <cassert>
#include <iterator>

namespace vtx {

void PageRecords::insert(std::size_t i, RecordView record) {
    assert(i <= size() && record.bytes.size() <= 0xFFFF);
    // Must come before the slot is built, because compacting shrinks the buffer whose size becomes
    // the new offset. With 100 bytes held, 51 of garbage trigger it and 50 do not.
    if (m_garbage > m_bytes.size() - m_garbage) compact();
    const Slot slot{static_cast<std::uint32_t>(m_bytes.size()),
                    static_cast<std::uint16_t>(record.bytes.size()), record.keyLength,
                    record.child};
    m_bytes.append(record.bytes);
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(i), slot);
}

// Stores the shared prefix again in full, so erasing or compacting the earlier record cannot
// damage this one. The child stays 0 until setChild.
void PageRecords::appendSharing(std::size_t shared, std::string_view rest,
                                std::uint16_t keyLength) {
    assert(shared == 0 || (!empty() && shared <= m_slots.back().length));
    const std::size_t from = empty() ? 0 : m_slots.back().offset;
    const Slot slot{static_cast<std::uint32_t>(m_bytes.size()),
                    static_cast<std::uint16_t>(shared + rest.size()), keyLength, 0};
    m_bytes.append(m_bytes, from, shared);  // copies before it may reallocate
    m_bytes.append(rest);
    m_slots.push_back(slot);
}

void PageRecords::erase(std::size_t i) {
    // Read the length before the slot goes; the bytes themselves stay put, so other offsets remain
    // valid.
    m_garbage += m_slots[i].length;
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
    if (m_slots.empty()) {
        m_bytes.clear();
        m_garbage = 0;
    }
}

void PageRecords::replaceData(std::size_t i, std::string_view data) {
    const Slot& slot = m_slots[i];
    assert(data.size() == static_cast<std::size_t>(slot.length - slot.keyLength));
    // Equal length keeps every other slot's offset right. At offset 40 with key length 4 and
    // length 10, bytes 44 to 49 change.
    m_bytes.replace(slot.offset + slot.keyLength, data.size(), data);
}

// The target must be another object, since appending here would keep raising the size() that ends
// the loop. Requires from <= size(), or the resize would add blank slots.
void PageRecords::moveTail(std::size_t from, PageRecords& to) {
    for (std::size_t i = from; i < size(); ++i) {
        to.append((*this)[i]);
        m_garbage += m_slots[i].length;
    }
    m_slots.resize(from);
}

void PageRecords::reserve(std::size_t count, std::size_t bytes) {
    m_slots.reserve(count);
    m_bytes.reserve(bytes);
}

void PageRecords::compact() {
    std::string bytes;
    bytes.reserve(m_bytes.size() - m_garbage);
    for (Slot& slot : m_slots) {
        // Kept aside until the append below has read the old offset.
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        bytes.append(m_bytes, slot.offset, slot.length);
        slot.offset = offset;
    }
    m_bytes = std::move(bytes);
    m_garbage = 0;
}

}  // namespace vtx
