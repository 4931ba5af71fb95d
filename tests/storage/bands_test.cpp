// Band placement: slots taken by growing down or up, freed slots, compaction. A fake mover
// records the page moves, so each case states exactly which pages travel where.
#include "storage/bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vtx {
namespace {

using Move = std::pair<std::int32_t, std::int32_t>;

struct RecordingMover : PageMover {
    std::vector<Move> moves;
    void movePage(std::int32_t from, std::int32_t to) override { moves.emplace_back(from, to); }
};

struct Band {
    int sizeClass;
    std::uint32_t start;
    std::uint32_t end;
};

// A header whose listed bands have the given bounds; every other band sits empty right
// after the band below it.
FileHeader withBands(std::initializer_list<Band> bands) {
    FileHeader header = FileHeader::fresh();
    for (int c = 1; c < kClassCount; ++c) {
        header.bandStart[c] = header.bandEnd[c] = header.bandEnd[c - 1];
        for (const Band& band : bands) {
            if (band.sizeClass != c) continue;
            header.bandStart[c] = band.start;
            header.bandEnd[c] = band.end;
        }
    }
    return header;
}

void expectBand(const FileHeader& header, Band band) {
    EXPECT_EQ(header.bandStart[band.sizeClass], band.start) << "band " << band.sizeClass;
    EXPECT_EQ(header.bandEnd[band.sizeClass], band.end) << "band " << band.sizeClass;
}

TEST(Bands, FirstPageOfANewFileOpensBandOneAtPageZero) {
    FileHeader header = FileHeader::fresh();
    RecordingMover mover;
    Bands bands(header, mover);

    EXPECT_EQ(bands.takeSlot(1), 0);
    expectBand(header, {1, 0, 1});
    expectBand(header, {2, 1, 1});
    expectBand(header, {59, 1, 1});
    EXPECT_TRUE(mover.moves.empty());
    EXPECT_EQ(header.endOfData(), 512u + 256u);
}

TEST(Bands, PageGrowingFromClassOneToTwoBetweenAdjacentBands) {
    // Bands 1, 2, 3 and 4 follow each other without gaps.
    FileHeader header = withBands({{1, 0, 3}, {2, 3, 7}, {3, 7, 10}, {4, 10, 14}});
    RecordingMover mover;
    Bands bands(header, mover);

    // Page 1 leaves band 1: the band's last page fills its slot.
    bands.freeSlot(1, 1);
    // No room below band 2, so the bands above it move up by the two units it needs.
    const std::int32_t slot = bands.takeSlot(2);

    EXPECT_EQ(slot, 7);  // the old end of band 2
    EXPECT_EQ(mover.moves, (std::vector<Move>{{2, 1}, {10, 12}, {7, 9}}));
    expectBand(header, {1, 0, 2});
    expectBand(header, {2, 3, 9});
    expectBand(header, {3, 9, 12});
    expectBand(header, {4, 12, 16});
    expectBand(header, {5, 16, 16});
}

TEST(Bands, SlotOpensBelowABandWhenTheGapAllowsIt) {
    FileHeader header = withBands({{1, 0, 1}, {2, 5, 7}});
    RecordingMover mover;
    Bands bands(header, mover);

    EXPECT_EQ(bands.takeSlot(2), 3);
    expectBand(header, {2, 3, 7});
    EXPECT_TRUE(mover.moves.empty());
}

TEST(Bands, GrowingDownMovesTheLowerBandIntoTheGapBelowIt) {
    // Band 3 needs three units below it and has one; band 2 moves its page down into the
    // gap above band 1 to make the rest.
    FileHeader header = withBands({{1, 0, 1}, {2, 3, 5}, {3, 6, 9}});
    RecordingMover mover;
    Bands bands(header, mover);

    EXPECT_EQ(bands.takeSlot(3), 3);
    EXPECT_EQ(mover.moves, (std::vector<Move>{{3, 1}}));
    expectBand(header, {2, 1, 3});
    expectBand(header, {3, 3, 9});
}

TEST(Bands, BandOneNeverGrowsDown) {
    // The gap below band 1 is not used: band 2 grows up instead.
    FileHeader header = withBands({{1, 1, 3}, {2, 4, 6}});
    RecordingMover mover;
    Bands bands(header, mover);

    EXPECT_EQ(bands.takeSlot(2), 6);
    EXPECT_TRUE(mover.moves.empty());
    expectBand(header, {1, 1, 3});
    expectBand(header, {2, 4, 8});
}

TEST(Bands, GrowingUpPastABandOfSeveralPagesMovesItsFirstPageToItsEnd) {
    FileHeader header = withBands({{1, 0, 1}, {2, 1, 1}, {3, 1, 7}});
    RecordingMover mover;
    Bands bands(header, mover);

    // Band 2 is empty and cannot grow down; band 3 holds two pages and gives up its first.
    EXPECT_EQ(bands.takeSlot(2), 1);
    EXPECT_EQ(mover.moves, (std::vector<Move>{{1, 7}}));
    expectBand(header, {2, 1, 3});
    expectBand(header, {3, 4, 10});
}

TEST(Bands, FreeingTheLastSlotOfABandMovesNothing) {
    FileHeader header = withBands({{1, 0, 3}});
    RecordingMover mover;
    Bands bands(header, mover);

    bands.freeSlot(2, 1);
    EXPECT_TRUE(mover.moves.empty());
    expectBand(header, {1, 0, 2});
}

TEST(Bands, CompactionClosesGapsAndShrinksTheEndOfData) {
    // Band 2: three pages with a gap of four units below; band 5: one page far above.
    FileHeader header = withBands({{1, 0, 2}, {2, 6, 12}, {5, 30, 35}});
    RecordingMover mover;
    Bands bands(header, mover);
    const std::uint32_t before = header.endOfData();

    bands.compact();

    // Band 2 moves its last page down twice; band 5 moves its single page right after it.
    EXPECT_EQ(mover.moves, (std::vector<Move>{{10, 4}, {8, 2}, {30, 8}}));
    expectBand(header, {2, 2, 8});
    expectBand(header, {5, 8, 13});
    EXPECT_EQ(header.endOfData(), 512u + 13 * 256);
    EXPECT_LT(header.endOfData(), before);

    mover.moves.clear();
    bands.compact();
    EXPECT_TRUE(mover.moves.empty()) << "a compact file stays as it is";
}

}  // namespace
}  // namespace vtx
