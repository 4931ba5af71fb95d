// The record tree: descent, find, next, previous, insert with the split rule, remove with
// separator repair, cursors, and moving pages between numbers.
#include "storage/record_tree.h"

#include <algorithm>
#include <utility>

#include "storage/internal_error.h"

namespace vtx {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Index of the first record whose key is greater than key.
std::size_t upperBound(const Page& page, std::string_view key) {
    auto it = std::upper_bound(page.records.begin(), page.records.end(), key,
                               [](std::string_view k, const Record& r) { return k < r.key(); });
    return static_cast<std::size_t>(it - page.records.begin());
}

// Index of the first record whose key is not less than key.
std::size_t lowerBound(const Page& page, std::string_view key) {
    auto it = std::lower_bound(page.records.begin(), page.records.end(), key,
                               [](const Record& r, std::string_view k) { return r.key() < k; });
    return static_cast<std::size_t>(it - page.records.begin());
}

std::size_t lastNotGreater(const Page& page, std::string_view key) {
    const std::size_t i = upperBound(page, key);
    return i == 0 ? kNone : i - 1;
}

std::size_t lastLess(const Page& page, std::string_view key) {
    const std::size_t i = lowerBound(page, key);
    return i == 0 ? kNone : i - 1;
}

std::uint32_t recordCost(const Record& record, std::uint8_t level) {
    return static_cast<std::uint32_t>(record.bytes.size()) + 5 + (level > 0 ? 4 : 0);
}

bool needsSplit(const Page& page) {
    return dueForSplit(page.fill, page.records.size());
}

bool isEmptyKeyRecord(const Record& record) {
    return record.bytes.empty();
}

// A key-only copy of a page's first record, leading to that page.
Record separatorFor(const Page& page) {
    Record separator;
    separator.bytes = std::string(page.records.front().key());
    separator.keyLength = static_cast<std::uint16_t>(separator.bytes.size());
    separator.child = page.number;
    return separator;
}

// Whether a page holding only this record, as a leaf and as a separator one level up,
// stays within the fill at which a page is split: a page of one record cannot be split.
// Checked before a record goes in, so that an oversized record is refused by its insert
// instead of leaving a page that no split can repair.
bool fitsAlone(const Record& record) {
    return kPageHeaderSize + record.bytes.size() + 5 <= kSplitFill &&
           kPageHeaderSize + 4 + record.keyLength + 5 <= kSplitFill;
}

Record plainCopy(const Record& record) {
    Record copy = record;
    copy.child = 0;
    return copy;
}

}  // namespace

void RecordTree::ensureRoot() {
    if (m_header.changeCount != 0) return;
    m_header.changeCount = 1;
    auto page = std::make_unique<Page>();
    page->number = newTempNumber();
    page->records.push_back(Record{});
    page->fill = fillMeasure(page->records, 0);
    m_header.root = page->number;
    m_cache.adopt(std::move(page));
}

Page& RecordTree::root() {
    ensureRoot();
    Page& page = m_cache.fetch(m_header.root);
    check(!page.records.empty(), internal::kTreeInconsistent);
    return page;
}

Page& RecordTree::child(const Page& parent, std::size_t index) {
    const std::int32_t number = parent.records[index].child;
    const int level = parent.level - 1;
    Page& page = m_cache.fetch(number);
    check(page.level == level && !page.records.empty(), internal::kTreeInconsistent);
    return page;
}

Page& RecordTree::descend(std::string_view key, int level) {
    Page* page = &root();
    check(page->level >= level, internal::kTreeInconsistent);
    while (page->level > level) {
        const std::size_t i = lastNotGreater(*page, key);
        check(i != kNone, internal::kTreeInconsistent);
        page = &child(*page, i);
    }
    return *page;
}

bool RecordTree::find(std::string_view key, Record& out) {
    Page& leaf = descend(key, 0);
    const std::size_t i = lastNotGreater(leaf, key);
    if (i == kNone || leaf.records[i].key() != key || isEmptyKeyRecord(leaf.records[i]))
        return false;
    out = plainCopy(leaf.records[i]);
    return true;
}

bool RecordTree::next(std::string_view key, Record& out) {
    // Remember the way down, so that the search can continue in the next subtree.
    std::vector<std::pair<std::int32_t, std::size_t>> path;
    Page* page = &root();
    while (!page->isLeaf()) {
        const std::size_t i = lastNotGreater(*page, key);
        check(i != kNone, internal::kTreeInconsistent);
        path.emplace_back(page->number, i);
        page = &child(*page, i);
    }
    const std::size_t i = upperBound(*page, key);
    if (i < page->records.size()) {
        out = plainCopy(page->records[i]);
        return true;
    }
    while (!path.empty()) {
        auto [number, index] = path.back();
        path.pop_back();
        Page& parent = m_cache.fetch(number);
        if (index + 1 < parent.records.size()) {
            page = &child(parent, index + 1);
            while (!page->isLeaf())
                page = &child(*page, 0);
            out = plainCopy(page->records.front());
            return true;
        }
    }
    return false;
}

bool RecordTree::previous(std::string_view key, Record& out) {
    Page* page = &root();
    for (;;) {
        const std::size_t i = lastLess(*page, key);
        if (i == kNone) return false;
        if (page->isLeaf()) {
            if (isEmptyKeyRecord(page->records[i])) return false;
            out = plainCopy(page->records[i]);
            return true;
        }
        page = &child(*page, i);
    }
}

bool RecordTree::last(Record& out) {
    Page* page = &root();
    while (!page->isLeaf())
        page = &child(*page, page->records.size() - 1);
    if (isEmptyKeyRecord(page->records.back())) return false;
    out = plainCopy(page->records.back());
    return true;
}

void RecordTree::insertAt(Page& page, std::size_t index, Record record) {
    page.fill += recordCost(record, page.level);
    page.records.insert(page.records.begin() + static_cast<std::ptrdiff_t>(index),
                        std::move(record));
    m_cache.markChanged(page);
    for (Cursor* cursor : page.cursors) {
        if (cursor->m_index >= index) ++cursor->m_index;
    }
}

void RecordTree::insert(Record record) {
    check(record.bytes.size() <= kMaxRecordLength && fitsAlone(record), internal::kRecordTooLong);
    insertAtLevel(std::move(record), 0);
}

void RecordTree::insertAtLevel(Record record, int level) {
    const std::string_view key = record.key();
    Page& page = descend(key, level);
    const std::size_t i = upperBound(page, key);
    check(i == 0 || page.records[i - 1].key() != key, internal::kInsertDuplicate);
    insertAt(page, i, std::move(record));
    if (needsSplit(page)) split(page);
}

void RecordTree::linkSeparator(const Page& page) {
    insertAtLevel(separatorFor(page), page.level + 1);
}

void RecordTree::split(Page& page) {
    // A page is split only while it holds at least two records.
    check(page.records.size() >= 2, internal::kSplitTooFewRecords);
    detachCursors(page);

    if (page.number == m_header.root) {
        // The root keeps its number: its records move into a new page below it.
        auto lower = std::make_unique<Page>();
        lower->number = newTempNumber();
        lower->level = page.level;
        lower->records = std::move(page.records);
        lower->fill = page.fill;
        Page& moved = m_cache.adopt(std::move(lower));
        page.records.clear();
        page.level += 1;
        page.records.push_back(separatorFor(moved));
        page.fill = fillMeasure(page.records, page.level);
        m_cache.markChanged(page);
        split(moved);
        return;
    }

    auto upper = std::make_unique<Page>();
    upper->number = newTempNumber();
    upper->level = page.level;
    const std::size_t count = page.records.size();
    const std::size_t middle = count / 2;
    const std::size_t after = count - middle - 1;
    // The middle record joins the half that holds fewer records, the new one on a tie.
    const std::size_t firstMoved = (middle < after) ? middle + 1 : middle;
    upper->records.assign(std::make_move_iterator(page.records.begin() + firstMoved),
                          std::make_move_iterator(page.records.end()));
    page.records.resize(firstMoved);
    page.fill = fillMeasure(page.records, page.level);
    upper->fill = fillMeasure(upper->records, upper->level);
    m_cache.markChanged(page);
    Page& added = m_cache.adopt(std::move(upper));

    linkSeparator(added);
    if (needsSplit(page)) split(page);
    if (needsSplit(added)) split(added);
}

void RecordTree::eraseRecord(Page& page, std::size_t index) {
    detachCursors(page);
    page.fill -= recordCost(page.records[index], page.level);
    page.records.erase(page.records.begin() + static_cast<std::ptrdiff_t>(index));
    m_cache.markChanged(page);
}

void RecordTree::remove(std::string_view key) {
    Page& leaf = descend(key, 0);
    const std::size_t i = lastNotGreater(leaf, key);
    check(i != kNone && leaf.records[i].key() == key && !isEmptyKeyRecord(leaf.records[i]),
          internal::kRemoveAbsent);
    const std::string removedKey(key);  // key may point into the record about to go
    eraseRecord(leaf, i);
    fixParentsAfterRemove(leaf, removedKey);
}

Page& RecordTree::findParent(const Page& page, std::string_view probe) {
    const std::int32_t number = page.number;
    const int parentLevel = page.level + 1;
    Page* parent = &descend(probe, parentLevel);
    const std::size_t i = lastNotGreater(*parent, probe);
    check(i != kNone && parent->records[i].child == number, internal::kMoveUnreferenced);
    return *parent;
}

// Walks up from a page that lost a record: an emptied page leaves the tree and gives up
// its slot; a page whose first record changed gets a new separator. The walk stops at the
// first level whose page keeps its first record.
void RecordTree::fixParentsAfterRemove(Page& leaf, std::string_view removedKey) {
    Page* page = &leaf;
    while (page->number != m_header.root) {
        const bool emptied = page->records.empty();
        const std::string probe =
            emptied ? std::string(removedKey) : std::string(page->records.front().key());
        Page& parent = findParent(*page, probe);
        const std::size_t i = lastNotGreater(parent, probe);
        if (emptied) {
            const std::int32_t number = page->number;
            const int sizeClass = m_header.classOfPage(number);
            eraseRecord(parent, i);
            m_cache.drop(*page);
            if (number >= 0) m_bands.freeSlot(number, sizeClass);
        } else if (page->records.front().key() > parent.records[i].key()) {
            Record separator = separatorFor(*page);
            eraseRecord(parent, i);
            insertAt(parent, i, std::move(separator));
            if (needsSplit(parent)) split(parent);  // the parent keeps its first records
        } else {
            return;
        }
        if (i != 0 && !parent.records.empty()) return;
        page = &parent;
    }
}

void RecordTree::removeTable(std::string_view tableNumber) {
    // Just past the table: the table number plus one, or every key when it cannot grow.
    std::string bound(tableNumber);
    while (!bound.empty() && static_cast<unsigned char>(bound.back()) == 0xFF)
        bound.pop_back();
    if (!bound.empty()) bound.back() = static_cast<char>(bound.back() + 1);
    Record record;
    for (;;) {
        const bool found = bound.empty() ? last(record) : previous(bound, record);
        if (!found || !record.key().starts_with(tableNumber)) return;
        remove(record.key());
    }
}

bool RecordTree::position(Cursor& cursor, std::string_view key) {
    Page& leaf = descend(key, 0);
    const std::size_t i = lastNotGreater(leaf, key);
    if (i == kNone || leaf.records[i].key() != key) {
        cursor.clear();
        return false;
    }
    cursor.attach(leaf, i);
    return true;
}

bool RecordTree::resolve(Cursor& cursor) {
    switch (cursor.m_state) {
        case Cursor::State::None:
            return false;
        case Cursor::State::Attached:
            return !isEmptyKeyRecord(cursor.m_page->records[cursor.m_index]);
        case Cursor::State::Detached: {
            const std::string key = std::move(cursor.m_key);
            return !key.empty() && position(cursor, key);
        }
    }
    return false;
}

bool RecordTree::recordAt(Cursor& cursor, Record& out) {
    if (!resolve(cursor)) return false;
    out = plainCopy(cursor.m_page->records[cursor.m_index]);
    return true;
}

void RecordTree::appendAtCursor(Cursor& cursor, Record record) {
    check(record.bytes.size() <= kMaxRecordLength && fitsAlone(record), internal::kRecordTooLong);
    if (cursor.m_state == Cursor::State::Attached) {
        Page& page = *cursor.m_page;
        const std::size_t i = cursor.m_index + 1;
        const std::string_view key = record.key();
        const bool fits = page.records[i - 1].key() < key &&
                          (i == page.records.size() || key < page.records[i].key());
        if (fits) {
            insertAt(page, i, std::move(record));
            cursor.attach(page, i);
            if (needsSplit(page)) split(page);
            return;
        }
    }
    const std::string key(record.key());
    insert(std::move(record));
    position(cursor, key);
}

void RecordTree::removeAtCursor(Cursor& cursor) {
    check(resolve(cursor), internal::kTreeInconsistent);
    const Page& page = *cursor.m_page;
    const std::string key(page.records[cursor.m_index].key());
    std::string before;
    if (cursor.m_index > 0) {
        before = std::string(page.records[cursor.m_index - 1].key());
    } else {
        Record previousRecord;
        if (previous(key, previousRecord)) before = std::string(previousRecord.key());
    }
    remove(key);
    position(cursor, before);
}

void RecordTree::rewriteInPlace(Cursor& cursor, std::string_view data) {
    check(resolve(cursor), internal::kTreeInconsistent);
    Page& page = *cursor.m_page;
    Record& record = page.records[cursor.m_index];
    check(record.data().size() == data.size(), internal::kTreeInconsistent);
    record.bytes.replace(record.keyLength, data.size(), data);
    m_cache.markChanged(page);
}

void RecordTree::movePage(std::int32_t from, std::int32_t to) {
    Page& page = m_cache.fetch(from);
    m_cache.markChanged(page);  // it must be written at its new place; keeps it cached
    if (from == m_header.root) {
        m_header.root = to;
    } else {
        // A page to move holds at least one record: its first one leads to its parent.
        check(!page.records.empty(), internal::kMoveEmptyPage);
        const std::string probe(page.records.front().key());
        Page& parent = findParent(page, probe);
        parent.records[lastNotGreater(parent, probe)].child = to;
        m_cache.markChanged(parent);
    }
    m_cache.renumber(page, to);
}

void RecordTree::detachCursors(Page& page) {
    for (Cursor* cursor : page.cursors)
        cursor->detach();
    page.cursors.clear();
}

}  // namespace vtx
