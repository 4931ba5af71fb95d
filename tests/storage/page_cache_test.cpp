// The page cache's trimming rule: a one-pass scan keeps few pages, pages in long use
// outstay newcomers, nothing beyond 99 unchanged pages stays, and changed pages
// are never dropped. Trimmed pages kept within a budget come back without a load.
#include "storage/page_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "storage/page_index.h"

namespace vtx {
namespace {

struct CountingCache {
    explicit CountingCache(std::size_t keptBudget = 0, std::uint32_t fill = 0)
        : cache(
              [this, fill](std::int32_t) {
                  ++loads;
                  auto page = std::make_unique<Page>();
                  page->fill = fill;
                  return page;
              },
              [this](Page&) { ++drops; }, keptBudget) {}

    int loads = 0;
    int drops = 0;
    PageCache cache;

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

TEST(PageCache, TrimmedPagesWithinTheBudgetComeBackWithoutALoad) {
    CountingCache c(50 * 100, 100);  // room for 50 pages of fill 100
    c.touchRoundRobin(150, 2);
    EXPECT_LT(c.cache.unchangedCount(), 100u) << "the trimming rule is unchanged";
    EXPECT_LE(c.cache.keptBytes(), 50u * 100);
    EXPECT_EQ(c.loads, 150 + 150) << "a round of 150 outruns 50 kept pages";

    // The last pages trimmed are kept: fetching them again loads nothing and makes them
    // cached pages again, whose drops count once more.
    const int loads = c.loads;
    const int drops = c.drops;
    for (int n = 100; n < 120; ++n)
        EXPECT_EQ(c.cache.lookup(n), nullptr) << "a kept page counts as dropped";
    for (int n = 100; n < 120; ++n)
        c.cache.fetch(n);
    EXPECT_EQ(c.loads, loads);
    EXPECT_GT(c.drops, drops);

    // A kept page that a page taking its number replaces is gone; so is every kept page
    // after dropAll.
    Page& moved = c.cache.fetch(-1);
    c.cache.markChanged(moved);
    c.cache.renumber(moved, 149);
    EXPECT_EQ(c.cache.lookup(149), &moved);
    c.cache.dropAll();
    EXPECT_EQ(c.cache.keptBytes(), 0u);
    c.cache.fetch(140);
    EXPECT_EQ(c.loads, loads + 2);
}

TEST(PageIndex, FindsWhatARandomMixOfInsertionsAndRemovalsLeaves) {
    // Numbers strided like band slots, temporary negative ones among them, enough of them
    // to make the index grow several times and removals shift long runs back.
    std::mt19937 random(11);
    std::vector<Page> pages(3000);
    std::map<std::int32_t, Page*> model;
    PageIndex index;
    for (int round = 0; round < 20000; ++round) {
        const auto number = static_cast<std::int32_t>(random() % 1500) * 13 - 1000;
        if (model.contains(number) && random() % 3 != 0) {
            EXPECT_TRUE(index.erase(number));
            model.erase(number);
        } else if (!model.contains(number)) {
            Page& page = pages[random() % pages.size()];
            index.insert(number, page);
            model[number] = &page;
        }
        const auto probe = static_cast<std::int32_t>(random() % 1500) * 13 - 1000;
        const auto found = model.find(probe);
        ASSERT_EQ(index.find(probe), found == model.end() ? nullptr : found->second)
            << probe << " in round " << round;
    }
    for (const auto& [number, page] : model)
        EXPECT_EQ(index.find(number), page) << number;
    EXPECT_FALSE(index.erase(-999));
}

}  // namespace
}  // namespace vtx
