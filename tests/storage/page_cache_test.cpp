// The page cache's trimming rule: a one-pass scan keeps few pages, pages in long use
// outstay newcomers, nothing beyond 99 unchanged pages stays, and changed pages
// are never dropped.
#include "storage/page_cache.h"

#include <gtest/gtest.h>

namespace vtx {
namespace {

struct CountingCache {
    int loads = 0;
    int drops = 0;
    PageCache cache{[this](std::int32_t) {
                        ++loads;
                        return std::make_unique<Page>();
                    },
                    [this](Page&) { ++drops; }};

    void touchRoundRobin(int pages, int rounds) {
        for (int r = 0; r < rounds; ++r) {
            for (int n = 0; n < pages; ++n)
                cache.fetch(n);
        }
    }
};

TEST(PageCache, AScanKeepsOnlyTheFloorOfPages) {
    CountingCache c;
    for (int n = 0; n < 150; ++n)
        c.cache.fetch(n);
    EXPECT_LE(c.cache.unchangedCount(), 20u);
    EXPECT_EQ(c.loads, 150);
}

TEST(PageCache, PagesInLongUseOutstayNewcomers) {
    CountingCache c;
    c.touchRoundRobin(19, 50);
    const int loadsBefore = c.loads;
    // A wider round now: the long-used pages stay, the newcomers come and go.
    c.touchRoundRobin(30, 10);
    for (int n = 0; n < 19; ++n)
        EXPECT_NE(c.cache.lookup(n), nullptr) << n;
    EXPECT_EQ(loadsBefore, 19);
    EXPECT_GT(c.loads - loadsBefore, 11) << "newcomers were read more than once";
}

TEST(PageCache, NoMoreThan99UnchangedPagesStay) {
    CountingCache c;
    c.touchRoundRobin(150, 20);
    EXPECT_LT(c.cache.unchangedCount(), 100u);
    EXPECT_GT(c.loads, 150);
}

TEST(PageCache, ChangedPagesAreNeverDropped) {
    CountingCache c;
    for (int n = 0; n < 30; ++n)
        c.cache.markChanged(c.cache.fetch(-1 - n));
    for (int n = 0; n < 300; ++n)
        c.cache.fetch(n);
    EXPECT_EQ(c.cache.changedCount(), 30u);
    for (int n = 0; n < 30; ++n)
        EXPECT_NE(c.cache.lookup(-1 - n), nullptr);

    c.cache.markClean(*c.cache.lookup(-1));
    EXPECT_EQ(c.cache.changedCount(), 29u);
    EXPECT_EQ(c.cache.lookup(-1)->image.size(), 0u);
}

TEST(PageCache, RenumberedPagesAreFoundByTheirNewNumber) {
    CountingCache c;
    Page& page = c.cache.fetch(7);
    c.cache.markChanged(page);
    c.cache.renumber(page, 107);  // same hash bucket
    c.cache.renumber(page, 8);
    EXPECT_EQ(c.cache.lookup(7), nullptr);
    EXPECT_EQ(c.cache.lookup(107), nullptr);
    EXPECT_EQ(c.cache.lookup(8), &page);
    c.cache.dropAll();
    EXPECT_EQ(c.drops, 1);
}

}  // namespace
}  // namespace vtx
