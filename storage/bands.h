// Where pages live: one band of slots per size class.
//
// Band c holds the pages of class c at bandStart[c], bandStart[c] + c, ... below
// bandEnd[c]. Bands lie in increasing order of class; page numbers between bands are
// gaps. Making room for a page moves whole pages between slots, one at a time and always
// through the PageMover, which updates the one reference to the page (the root number or
// its parent's child number).
//
// Invariants, after every public call:
//   1. bandEnd[c-1] <= bandStart[c] <= bandEnd[c] for c = 2..59, and bandStart[1] >= 0.
//   2. (bandEnd[c] - bandStart[c]) is a multiple of c.
// A page is moved before the band bounds change, so that its current number still tells
// its class when it has to be read from the file.
#pragma once

#include <cstdint>

#include "storage/file_header.h"

namespace vtx {

class PageMover {
public:
    virtual ~PageMover() = default;
    virtual void movePage(std::int32_t from, std::int32_t to) = 0;
};

class Bands {
public:
    Bands(FileHeader& header, PageMover& mover) : m_header(header), m_mover(mover) {}

    // Makes room for one more page of the class and returns its slot.
    std::int32_t takeSlot(int sizeClass);

    // Gives up the slot of a page leaving band `sizeClass`: the band's last page moves in.
    void freeSlot(std::int32_t number, int sizeClass);

    // Moves every band from class 2 up as far down as it can go.
    void compact();

private:
    bool growDown(int band, std::uint32_t need);
    void growUp(int band, std::uint32_t need);
    std::uint32_t gapAbove(int band) const;
    void move(std::uint32_t from, std::uint32_t to);

    FileHeader& m_header;
    PageMover& m_mover;
};

}  // namespace vtx
