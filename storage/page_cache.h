// The cache of pages of one store.
//
// Pages are found through an index by page number that grows with the cache. (Band slots
// are strided by their size class, so a fixed number of buckets indexed by the page
// number modulo their count would crowd whole bands into a few of them.) Unchanged pages
// sit on a list in order of last use; changed pages sit on a list of their own and are
// never dropped before they are written. Every access advances a use clock. Trimming
// (before every fetch) drops least recently used unchanged pages while 20 or more are
// cached, but keeps a page while fewer than 100 are cached and it was used within four
// times the average interval of the cached pages.
//
// Pages that trimming drops may be kept in a second tier, up to a budget of page bytes
// (fill measures), least recently dropped out first. A kept page counts as dropped: its
// cursors were detached, lookup() does not see it and it counts among no cached pages.
// A fetch of its number takes it back as if it had been read, without the read. Kept
// pages are unchanged and hold what the file holds: anything that changes a page fetches
// it first, and the owner drops everything when the file may have changed under it.
//
// A Page* stays valid until the next fetch unless the page is changed: a fetch may trim
// unchanged pages. Changed pages live until they are written or the changes discarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "storage/page.h"
#include "storage/page_index.h"

namespace vtx {

class PageCache {
public:
    using Loader = std::function<std::unique_ptr<Page>(std::int32_t number)>;
    using DropHook = std::function<void(Page&)>;

    // The loader reads a page that is not cached; the drop hook runs for every page that
    // leaves the cache (the tree detaches its cursors there); up to keptBudget bytes of
    // trimmed pages are kept for fetching again.
    PageCache(Loader loader, DropHook onDrop, std::size_t keptBudget = 0);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Trims, then returns the page, loading it when it is neither cached nor kept.
    Page& fetch(std::int32_t number);
    // The cached page with this number, or null; counts no use.
    Page* lookup(std::int32_t number) const;
    // Counts a use of a cached page reached without a fetch (through a cursor).
    void touch(Page& page);

    // Adds a page made in memory; it starts out changed.
    Page& adopt(std::unique_ptr<Page> page);
    void markChanged(Page& page);
    // Marks a written page unchanged and releases its image.
    void markClean(Page& page);
    void renumber(Page& page, std::int32_t number);
    void drop(Page& page);
    // Drops every page, the kept ones too.
    void dropAll();

    std::size_t unchangedCount() const { return m_unchangedCount; }
    std::size_t changedCount() const { return m_changedCount; }
    std::size_t keptBytes() const { return m_keptBytes; }

    // Calls f for every changed page. f may mark the page it is given clean, but must not
    // change other pages' state.
    template <typename F>
    void forEachChanged(F f) {
        for (Page* p = m_changedHead; p != nullptr;) {
            Page* next = p->listNext;
            f(*p);
            p = next;
        }
    }

private:
    enum class List { Unchanged, Changed, Kept };

    void trim();
    void keep(Page& page);
    void hashInsert(Page& page);
    void hashRemove(Page& page);
    static List listOf(const Page& page);
    void listUnlink(Page& page);
    void pushBack(Page& page, List list);
    void pushChanged(Page& page);
    void destroy(Page& page);

    Loader m_loader;
    DropHook m_onDrop;
    PageIndex m_pages;          // cached and kept pages
    Page* m_lruHead = nullptr;  // least recently used unchanged page
    Page* m_lruTail = nullptr;
    Page* m_changedHead = nullptr;
    Page* m_keptHead = nullptr;  // least recently kept
    Page* m_keptTail = nullptr;
    std::size_t m_unchangedCount = 0;
    std::size_t m_changedCount = 0;
    std::size_t m_keptBudget;
    std::size_t m_keptBytes = 0;
    std::uint64_t m_clock = 0;
};

}  // namespace vtx
