// Band placement: taking and freeing slots, growing bands down and up, compaction.
#include "storage/bands.h"

#include "storage/internal_check.h"

namespace vtx {

std::uint32_t Bands::gapAbove(int band) const {
    return m_header.bandStart[band + 1] - m_header.bandEnd[band];
}

void Bands::move(std::uint32_t from, std::uint32_t to) {
    m_mover.movePage(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
}

std::int32_t Bands::takeSlot(int c) {
    auto& start = m_header.bandStart;
    auto& end = m_header.bandEnd;
    if (growDown(c - 1, c)) {
        start[c] -= c;
        return static_cast<std::int32_t>(start[c]);
    }
    growUp(c, c);
    const std::uint32_t slot = end[c];
    end[c] += c;
    return static_cast<std::int32_t>(slot);
}

void Bands::freeSlot(std::int32_t number, int c) {
    const std::uint32_t last = m_header.bandEnd[c] - c;
    if (last != static_cast<std::uint32_t>(number)) move(last, static_cast<std::uint32_t>(number));
    m_header.bandEnd[c] -= c;
}

// Makes the gap between band b and band b+1 at least `need` page numbers wide by moving
// band b down, which first needs room below it.
bool Bands::growDown(int b, std::uint32_t need) {
    if (b == 0) return false;
    auto& start = m_header.bandStart;
    auto& end = m_header.bandEnd;
    const std::uint32_t gap = gapAbove(b);
    if (gap >= need) return true;
    const std::uint32_t steps = (need - gap + b - 1) / b;
    if (!growDown(b - 1, steps * b)) return false;
    while (gapAbove(b) < need) {
        if (end[b] != start[b]) move(end[b] - b, start[b] - b);
        start[b] -= b;
        end[b] -= b;
    }
    return true;
}

// Makes the gap above band b at least `need` (at most b) wide by moving the bands above it
// up.
void Bands::growUp(int b, std::uint32_t need) {
    check(need <= static_cast<std::uint32_t>(b), internal::kGrowUpTooFar);
    if (b == kClassCount - 1) return;
    auto& start = m_header.bandStart;
    auto& end = m_header.bandEnd;
    const std::uint32_t gap = gapAbove(b);
    if (gap >= need) return;
    const int u = b + 1;
    if (m_header.pagesIn(u) >= 2) {
        growUp(u, u);
        move(start[u], end[u]);
        start[u] += u;
        end[u] += u;
        return;
    }
    const std::uint32_t shift = need - gap;
    growUp(u, shift);
    if (end[u] != start[u]) move(start[u], start[u] + shift);
    start[u] += shift;
    end[u] += shift;
}

void Bands::compact() {
    auto& start = m_header.bandStart;
    auto& end = m_header.bandEnd;
    for (int c = 2; c < kClassCount; ++c) {
        if (m_header.pagesIn(c) >= 2) {
            while (start[c] - end[c - 1] >= static_cast<std::uint32_t>(c)) {
                move(end[c] - c, start[c] - c);
                start[c] -= c;
                end[c] -= c;
            }
        } else {
            const std::uint32_t length = end[c] - start[c];
            if (length != 0 && start[c] != end[c - 1]) move(start[c], end[c - 1]);
            start[c] = end[c - 1];
            end[c] = start[c] + length;
        }
    }
}

}  // namespace vtx
