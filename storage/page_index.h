// The page cache's index: page number -> page, by open addressing with linear probing.
//
// Invariants:
//   1. Each number appears at most once; an empty slot holds a null page.
//   2. No slot lies between a number's home slot (Fibonacci hash of the number, which
//      spreads the strided numbers of a band) and the slot holding it that is empty:
//      removal shifts later entries back instead of leaving holes.
//   3. At most half the slots are used; the table doubles before that.
#pragma once

#include <cstdint>
#include <vector>

namespace vtx {

struct Page;

class PageIndex {
public:
    PageIndex();

    Page* find(std::int32_t number) const;
    // Adds the page under its number, which must not be present.
    void insert(std::int32_t number, Page& page);
    // Removes the number; false when it is not present.
    bool erase(std::int32_t number);

private:
    struct Slot {
        std::int32_t number = 0;
        Page* page = nullptr;
    };

    std::size_t home(std::int32_t number) const;
    void grow();

    std::vector<Slot> m_slots;  // a power of two of them
    std::size_t m_mask = 0;
    int m_shift = 0;
    std::size_t m_used = 0;
};

}  // namespace vtx
