// Page cache: hash by number, use-ordered list of unchanged pages, list of changed pages,
// and the second tier of kept pages in the order they were dropped.
#include "storage/page_cache.h"

#include <cassert>
#include <utility>

namespace vtx {

namespace {
constexpr std::size_t kTrimFloor = 20;     // trimming starts at this many unchanged pages
constexpr std::size_t kTrimCeiling = 100;  // from here on the oldest page always goes
}  // namespace

PageCache::PageCache(Loader loader, DropHook onDrop, std::size_t keptBudget)
    : m_loader(std::move(loader)), m_onDrop(std::move(onDrop)), m_keptBudget(keptBudget) {}

PageCache::~PageCache() {
    dropAll();
}

Page* PageCache::lookup(std::int32_t number) const {
    Page* page = m_pages.find(number);
    return page == nullptr || page->kept ? nullptr : page;
}

Page& PageCache::fetch(std::int32_t number) {
    trim();
    Page* page = m_pages.find(number);
    if (page == nullptr || page->kept) {
        if (page != nullptr) {
            listUnlink(*page);
            m_keptBytes -= page->fill;
            page->kept = false;
        } else {
            page = m_loader(number).release();
            page->number = number;
            page->changed = false;
            hashInsert(*page);
        }
        page->firstUse = m_clock;
        page->useCount = 0;
        pushBack(*page, List::Unchanged);
    }
    touch(*page);
    return *page;
}

void PageCache::touch(Page& page) {
    if (page.changed) return;
    listUnlink(page);
    pushBack(page, List::Unchanged);
    ++m_clock;
    page.lastUse = m_clock;
    ++page.useCount;
}

void PageCache::trim() {
    while (m_unchangedCount >= kTrimFloor) {
        Page& oldest = *m_lruHead;
        if (m_unchangedCount < kTrimCeiling) {
            const std::uint64_t idle = m_clock - oldest.lastUse;
            const std::uint64_t age = m_clock - oldest.firstUse;
            if (idle * m_unchangedCount < 4 * age) return;
        }
        if (m_keptBudget > 0) {
            keep(oldest);
        } else {
            drop(oldest);
        }
    }
}

// Drops an unchanged page from the cache into the kept tier, then lets the longest kept
// pages go while the tier is over its budget.
void PageCache::keep(Page& page) {
    if (m_onDrop) m_onDrop(page);
    listUnlink(page);
    page.kept = true;
    pushBack(page, List::Kept);
    m_keptBytes += page.fill;
    while (m_keptBytes > m_keptBudget)
        destroy(*m_keptHead);
}

Page& PageCache::adopt(std::unique_ptr<Page> page) {
    Page* p = page.release();
    p->changed = true;
    p->firstUse = p->lastUse = m_clock;
    hashInsert(*p);
    pushChanged(*p);
    return *p;
}

void PageCache::markChanged(Page& page) {
    if (page.changed) return;
    listUnlink(page);
    page.changed = true;
    pushChanged(page);
}

void PageCache::markClean(Page& page) {
    page.image = Bytes();
    if (!page.changed) return;
    listUnlink(page);
    page.changed = false;
    page.firstUse = page.lastUse = m_clock;
    pushBack(page, List::Unchanged);
}

void PageCache::renumber(Page& page, std::int32_t number) {
    hashRemove(page);
    page.number = number;
    hashInsert(page);
}

void PageCache::drop(Page& page) {
    if (m_onDrop) m_onDrop(page);
    destroy(page);
}

void PageCache::dropAll() {
    while (m_lruHead != nullptr)
        drop(*m_lruHead);
    while (m_changedHead != nullptr)
        drop(*m_changedHead);
    while (m_keptHead != nullptr)
        destroy(*m_keptHead);
    assert(m_unchangedCount == 0 && m_changedCount == 0 && m_keptBytes == 0);
}

// Removes a page from the hash and its list and deletes it.
void PageCache::destroy(Page& page) {
    if (page.kept) m_keptBytes -= page.fill;
    hashRemove(page);
    listUnlink(page);
    delete &page;
}

void PageCache::hashInsert(Page& page) {
    if (Page* holder = m_pages.find(page.number)) {
        // Only a kept page can hold the number of a page that takes it: it is out of date.
        assert(holder->kept && "two cached pages with one number");
        destroy(*holder);
    }
    m_pages.insert(page.number, page);
}

void PageCache::hashRemove(Page& page) {
    [[maybe_unused]] const bool erased = m_pages.erase(page.number);
    assert(erased && "page missing from the cache's index");
}

PageCache::List PageCache::listOf(const Page& page) {
    if (page.changed) return List::Changed;
    return page.kept ? List::Kept : List::Unchanged;
}

void PageCache::listUnlink(Page& page) {
    const List list = listOf(page);
    Page*& head = list == List::Changed ? m_changedHead
                  : list == List::Kept  ? m_keptHead
                                        : m_lruHead;
    if (page.listPrev != nullptr) {
        page.listPrev->listNext = page.listNext;
    } else {
        head = page.listNext;
    }
    if (page.listNext != nullptr) {
        page.listNext->listPrev = page.listPrev;
    } else if (list == List::Unchanged) {
        m_lruTail = page.listPrev;
    } else if (list == List::Kept) {
        m_keptTail = page.listPrev;
    }
    page.listPrev = page.listNext = nullptr;
    if (list == List::Changed) --m_changedCount;
    if (list == List::Unchanged) --m_unchangedCount;
}

// Appends to the unchanged or the kept list, both in order of arrival.
void PageCache::pushBack(Page& page, List list) {
    Page*& head = list == List::Kept ? m_keptHead : m_lruHead;
    Page*& tail = list == List::Kept ? m_keptTail : m_lruTail;
    page.listPrev = tail;
    page.listNext = nullptr;
    if (tail != nullptr) {
        tail->listNext = &page;
    } else {
        head = &page;
    }
    tail = &page;
    if (list == List::Unchanged) ++m_unchangedCount;
}

void PageCache::pushChanged(Page& page) {
    page.listPrev = nullptr;
    page.listNext = m_changedHead;
    if (m_changedHead != nullptr) m_changedHead->listPrev = &page;
    m_changedHead = &page;
    ++m_changedCount;
}

}  // namespace vtx
