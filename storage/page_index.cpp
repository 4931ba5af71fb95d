// Open addressing for the page cache: find, insert with doubling, and removal by backward
// shift.
#include "storage/page_index.h"

#include <cassert>

namespace vtx {

namespace {
constexpr int kInitialBits = 8;
}  // namespace

PageIndex::PageIndex()
    : m_slots(std::size_t{1} << kInitialBits),
      m_mask((std::size_t{1} << kInitialBits) - 1),
      m_shift(32 - kInitialBits) {}

std::size_t PageIndex::home(std::int32_t number) const {
    return (static_cast<std::uint32_t>(number) * 0x9E3779B1u) >> m_shift;
}

Page* PageIndex::find(std::int32_t number) const {
    for (std::size_t i = home(number);; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.page == nullptr) return nullptr;
        if (slot.number == number) return slot.page;
    }
}

void PageIndex::insert(std::int32_t number, Page& page) {
    assert(find(number) == nullptr);
    if (2 * (m_used + 1) > m_slots.size()) grow();
    std::size_t i = home(number);
    while (m_slots[i].page != nullptr)
        i = (i + 1) & m_mask;
    m_slots[i] = {number, &page};
    ++m_used;
}

bool PageIndex::erase(std::int32_t number) {
    std::size_t i = home(number);
    while (m_slots[i].page != nullptr && m_slots[i].number != number)
        i = (i + 1) & m_mask;
    if (m_slots[i].page == nullptr) return false;
    // Shift back every later entry of the run that may sit at i, so that no probe meets
    // the hole before its entry.
    for (std::size_t j = (i + 1) & m_mask; m_slots[j].page != nullptr; j = (j + 1) & m_mask) {
        const std::size_t want = home(m_slots[j].number);
        // The entry at j may move to i when its home lies cyclically outside (i, j].
        if (((j - want) & m_mask) >= ((j - i) & m_mask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_used;
    return true;
}

void PageIndex::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    --m_shift;
    m_used = 0;
    for (const Slot& slot : old) {
        if (slot.page != nullptr) insert(slot.number, *slot.page);
    }
}

}  // namespace vtx
