// Page cache: hash by number, use-ordered list of unchanged pages, list of changed pages.
#include "storage/page_cache.h"

#include <cassert>
#include <utility>

namespace vtx {

namespace {
constexpr std::size_t kTrimFloor = 20;     // trimming starts at this many unchanged pages
constexpr std::size_t kTrimCeiling = 100;  // from here on the oldest page always goes
}  // namespace

PageCache::PageCache(Loader loader, DropHook onDrop)
    : m_loader(std::move(loader)), m_onDrop(std::move(onDrop)) {}

PageCache::~PageCache() {
    dropAll();
}

Page* PageCache::lookup(std::int32_t number) const {
    const auto found = m_pages.find(number);
    return found == m_pages.end() ? nullptr : found->second;
}

Page& PageCache::fetch(std::int32_t number) {
    trim();
    Page* page = lookup(number);
    if (page == nullptr) {
        std::unique_ptr<Page> loaded = m_loader(number);
        page = loaded.release();
        page->number = number;
        page->changed = false;
        page->firstUse = m_clock;
        hashInsert(*page);
        pushUnchanged(*page);
    }
    touch(*page);
    return *page;
}

void PageCache::touch(Page& page) {
    if (page.changed) return;
    listUnlink(page);
    pushUnchanged(page);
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
        drop(oldest);
    }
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
    pushUnchanged(page);
}

void PageCache::renumber(Page& page, std::int32_t number) {
    hashRemove(page);
    page.number = number;
    hashInsert(page);
}

void PageCache::drop(Page& page) {
    if (m_onDrop) m_onDrop(page);
    hashRemove(page);
    listUnlink(page);
    delete &page;
}

void PageCache::dropAll() {
    while (m_lruHead != nullptr)
        drop(*m_lruHead);
    while (m_changedHead != nullptr)
        drop(*m_changedHead);
    assert(m_unchangedCount == 0 && m_changedCount == 0);
}

void PageCache::hashInsert(Page& page) {
    m_pages.emplace(page.number, &page);
}

void PageCache::hashRemove(Page& page) {
    [[maybe_unused]] const std::size_t erased = m_pages.erase(page.number);
    assert(erased == 1 && "page missing from the cache's index");
}

void PageCache::listUnlink(Page& page) {
    Page*& head = page.changed ? m_changedHead : m_lruHead;
    if (page.listPrev != nullptr) {
        page.listPrev->listNext = page.listNext;
    } else {
        head = page.listNext;
    }
    if (page.listNext != nullptr) {
        page.listNext->listPrev = page.listPrev;
    } else if (!page.changed) {
        m_lruTail = page.listPrev;
    }
    page.listPrev = page.listNext = nullptr;
    --(page.changed ? m_changedCount : m_unchangedCount);
}

void PageCache::pushUnchanged(Page& page) {
    page.listPrev = m_lruTail;
    page.listNext = nullptr;
    if (m_lruTail != nullptr) {
        m_lruTail->listNext = &page;
    } else {
        m_lruHead = &page;
    }
    m_lruTail = &page;
    ++m_unchangedCount;
}

void PageCache::pushChanged(Page& page) {
    page.listPrev = nullptr;
    page.listNext = m_changedHead;
    if (m_changedHead != nullptr) m_changedHead->listPrev = &page;
    m_changedHead = &page;
    ++m_changedCount;
}

}  // namespace vtx
