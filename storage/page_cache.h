// The cache of pages of one store.
//
// Pages are found through a hash by page number that grows with the cache. (Band slots
// are strided by their size class, so a fixed number of buckets indexed by the page
// number modulo their count would crowd whole bands into a few of them.) Unchanged pages
// sit on a list in order of last use; changed pages sit on a list of their own and are
// never dropped before they are written. Every access advances a use clock. Trimming
// (before every fetch) drops least recently used unchanged pages while 20 or more are
// cached, but keeps a page while fewer than 100 are cached and it was used within four
// times the average interval of the cached pages.
//
// A Page* stays valid until the next fetch unless the page is changed: a fetch may trim
// unchanged pages. Changed pages live until they are written or the changes discarded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "storage/page.h"

namespace vtx {

class PageCache {
public:
    using Loader = std::function<std::unique_ptr<Page>(std::int32_t number)>;
    using DropHook = std::function<void(Page&)>;

    // The loader reads a page that is not cached; the drop hook runs for every page that
    // leaves the cache (the tree detaches its cursors there).
    PageCache(Loader loader, DropHook onDrop);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Trims, then returns the page, loading it when it is not cached.
    Page& fetch(std::int32_t number);
    // The cached page with this number, or null; counts no use.
    Page* lookup(std::int32_t number) const;

    // Adds a page made in memory; it starts out changed.
    Page& adopt(std::unique_ptr<Page> page);
    void markChanged(Page& page);
    // Marks a written page unchanged and releases its image.
    void markClean(Page& page);
    void renumber(Page& page, std::int32_t number);
    void drop(Page& page);
    void dropAll();

    std::size_t unchangedCount() const { return m_unchangedCount; }
    std::size_t changedCount() const { return m_changedCount; }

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
    void trim();
    void touch(Page& page);
    void hashInsert(Page& page);
    void hashRemove(Page& page);
    void listUnlink(Page& page);
    void pushUnchanged(Page& page);
    void pushChanged(Page& page);

    Loader m_loader;
    DropHook m_onDrop;
    std::unordered_map<std::int32_t, Page*> m_pages;
    Page* m_lruHead = nullptr;  // least recently used unchanged page
    Page* m_lruTail = nullptr;
    Page* m_changedHead = nullptr;
    std::size_t m_unchangedCount = 0;
    std::size_t m_changedCount = 0;
    std::uint64_t m_clock = 0;
};

}  // namespace vtx
