// The record tree: descent, find, next, previous, insert with the split rule, remove with
// separator repair, cursors, and moving pages between numbers.
#include "storage/record_tree.h"

#include <utility>

#include "storage/internal_check.h"

namespace vtx {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Index of the first record whose key is not less than key (orEqual false), or greater
// than key (orEqual true).
std::size_t partitionPoint(const Page& page, std::string_view key, bool orEqual) {
    std::size_t low = 0;
    std::size_t count = page.records.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        const int order = page.records.key(low + half).compare(key);
        if (order < 0 || (orEqual && order == 0)) {
            low += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return low;
}

// Index of the first record whose key is greater than key.
std::size_t upperBound(const Page& page, std::string_view key) {
    return partitionPoint(page, key, true);
}

// Index of the first record whose key is not less than key.
std::size_t lowerBound(const Page& page, std::string_view key) {
    return partitionPoint(page, key, false);
}

std::size_t lastNotGreater(const Page& page, std::string_view key) {
    const std::size_t i = upperBound(page, key);
    return i == 0 ? kNone : i - 1;
}

std::size_t lastLess(const Page& page, std::string_view key) {
    const std::size_t i = lowerBound(page, key);
    return i == 0 ? kNone : i - 1;
}

std::uint32_t recordCost(std::size_t length, std::uint8_t level) {
    return static_cast<std::uint32_t>(length) + 5 + (level > 0 ? 4 : 0);
}

bool needsSplit(const Page& page) {
    return dueForSplit(page.fill, page.records.size());
}

bool isEmptyKeyRecord(RecordView record) {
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

}  // namespace

void RecordTree::ensureRoot() {
    if (m_header.changeCount != 0) return;
    m_header.changeCount = 1;
    auto page = std::make_unique<Page>();
    page->number = newTempNumber();
    page->records.append(RecordView{});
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

// The record with exactly this key (never the empty-key record), as a view into its leaf.
bool RecordTree::located(std::string_view key, RecordView& view) {
    Page& leaf = descend(key, 0);
    const std::size_t i = lastNotGreater(leaf, key);
    if (i == kNone) return false;
    view = leaf.records[i];
    return view.key() == key && !isEmptyKeyRecord(view);
}

bool RecordTree::find(std::string_view key, Record& out) {
    RecordView view;
    if (!located(key, view)) return false;
    out = Record::copyOf(view);
    return true;
}

bool RecordTree::findData(std::string_view key, std::string& out) {
    RecordView view;
    if (!located(key, view)) return false;
    out.assign(view.data());
    return true;
}

// The record at index of a leaf as the answer of a step; the follow cursor moves onto it.
bool RecordTree::answer(Page& leaf, std::size_t index, Record& out, Cursor* follow) {
    out = Record::copyOf(leaf.records[index]);
    if (follow) follow->attach(leaf, index);
    return true;
}

// A step from the follow cursor's record to its neighbour in the same leaf. False when the
// cursor does not rest on this key or the neighbour lies in another leaf (or is the
// empty-key record): the caller then descends from the root.
bool RecordTree::stepInLeaf(Cursor& follow, std::string_view key, bool forward, Record& out) {
    if (follow.m_state != Cursor::State::Attached) return false;
    Page& page = *follow.m_page;
    const std::size_t at = follow.m_index;
    if (!page.isLeaf() || page.records[at].key() != key) return false;
    if (forward ? at + 1 == page.records.size() : at == 0) return false;
    const std::size_t i = forward ? at + 1 : at - 1;
    if (isEmptyKeyRecord(page.records[i])) return false;
    m_cache.touch(page);
    return answer(page, i, out, &follow);
}

// A step answers a key beyond the one it starts from, or the tree is damaged: separators
// that lead back to a leaf already passed, or a leaf out of order, would otherwise send a
// walk round for ever. Every walk over the records (memos, positioning, key walks, rebuilds,
// checks) rests on this.
bool RecordTree::next(std::string_view key, Record& out, Cursor* follow) {
    const bool found =
        (follow && stepInLeaf(*follow, key, true, out)) || onward(key, false, out, follow);
    check(!found || out.key() > key, internal::kTreeInconsistent);
    return found;
}

bool RecordTree::atOrAfter(std::string_view key, Record& out) {
    // Only the empty key could name the empty-key record, which is never returned.
    const bool found = onward(key, !key.empty(), out, nullptr);
    check(!found || out.key() >= key, internal::kTreeInconsistent);
    return found;
}

// The first record greater than key (or equal to it, with orEqual), found by a descent.
bool RecordTree::onward(std::string_view key, bool orEqual, Record& out, Cursor* follow) {
    Page* leaf = nullptr;
    std::size_t index = 0;
    if (onwardInLeaf(key, orEqual, leaf, index)) return answer(*leaf, index, out, follow);
    if (follow) follow->clear();
    return false;
}

bool RecordTree::onwardInLeaf(std::string_view key, bool orEqual, Page*& leaf, std::size_t& index) {
    // Remember the way down, so that the search can continue in the next subtree.
    std::vector<std::pair<std::int32_t, std::size_t>> path;
    Page* page = &root();
    while (!page->isLeaf()) {
        const std::size_t i = lastNotGreater(*page, key);
        check(i != kNone, internal::kTreeInconsistent);
        path.emplace_back(page->number, i);
        page = &child(*page, i);
    }
    const std::size_t i = orEqual ? lowerBound(*page, key) : upperBound(*page, key);
    if (i < page->records.size()) {
        leaf = page;
        index = i;
        return true;
    }
    while (!path.empty()) {
        auto [number, at] = path.back();
        path.pop_back();
        Page& parent = m_cache.fetch(number);
        if (at + 1 < parent.records.size()) {
            page = &child(parent, at + 1);
            while (!page->isLeaf())
                page = &child(*page, 0);
            leaf = page;
            index = 0;
            return true;
        }
    }
    return false;
}

// Within a leaf the scan only moves its index; past the leaf's end it descends again from
// the last key visited, which must lead beyond it, as every step must (see next()).
void RecordTree::scan(std::string_view prefix, const std::function<bool(RecordView)>& visit) {
    Page* leaf = nullptr;
    std::size_t index = 0;
    bool more = onwardInLeaf(prefix, false, leaf, index);
    while (more) {
        const RecordView record = leaf->records[index];
        if (!record.key().starts_with(prefix) || !visit(record)) return;
        if (++index < leaf->records.size()) continue;
        const std::string passed(record.key());
        more = onwardInLeaf(passed, false, leaf, index);
        check(!more || leaf->records.key(index) > passed, internal::kTreeInconsistent);
    }
}

bool RecordTree::previous(std::string_view key, Record& out, Cursor* follow) {
    const bool found = (follow && stepInLeaf(*follow, key, false, out)) || before(key, out, follow);
    check(!found || out.key() < key, internal::kTreeInconsistent);
    return found;
}

// The last record less than key, found by a descent.
bool RecordTree::before(std::string_view key, Record& out, Cursor* follow) {
    Page* page = &root();
    for (;;) {
        const std::size_t i = lastLess(*page, key);
        if (i == kNone || (page->isLeaf() && isEmptyKeyRecord(page->records[i]))) break;
        if (page->isLeaf()) return answer(*page, i, out, follow);
        page = &child(*page, i);
    }
    if (follow) follow->clear();
    return false;
}

bool RecordTree::last(Record& out) {
    Page* page = &root();
    while (!page->isLeaf())
        page = &child(*page, page->records.size() - 1);
    if (isEmptyKeyRecord(page->records.back())) return false;
    out = Record::copyOf(page->records.back());
    return true;
}

void RecordTree::insertAt(Page& page, std::size_t index, Record record) {
    page.fill += recordCost(record.bytes.size(), page.level);
    page.records.insert(index, record.view());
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
        page.records = PageRecords();
        page.level += 1;
        page.records.append(separatorFor(moved).view());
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
    page.records.moveTail(firstMoved, upper->records);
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
    page.fill -= recordCost(page.records[index].bytes.size(), page.level);
    page.records.erase(index);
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

// Walks up from a page that lost a record: an emptied page gives up its slot and then its
// separator; a page whose first record changed gets a new separator. The walk stops at the
// first level whose page keeps its first record.
//
// The slot goes first. Freeing it moves the band's last page into it, and a page to move
// is found through its first record; with the separator already gone, a parent left empty
// by it could be that last page, and a page without records cannot be moved.
void RecordTree::fixParentsAfterRemove(Page& leaf, std::string_view removedKey) {
    Page* page = &leaf;
    while (page->number != m_header.root) {
        const bool emptied = page->records.empty();
        const std::string probe =
            emptied ? std::string(removedKey) : std::string(page->records.front().key());
        Page& parent = findParent(*page, probe);
        const std::size_t i = lastNotGreater(parent, probe);
        if (emptied) {
            m_cache.markChanged(parent);  // a changed page stays cached while pages move
            leaveTree(*page);
            eraseRecord(parent, i);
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

// An emptied page leaves the cache and, once it has a place in the file, its band. Its
// separator still leads to it, so every page that freeing the slot moves keeps its parent.
void RecordTree::leaveTree(Page& page) {
    const std::int32_t number = page.number;
    const int sizeClass = m_header.classOfPage(number);
    m_cache.drop(page);
    if (number >= 0) m_bands.freeSlot(number, sizeClass);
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
    out = Record::copyOf(cursor.m_page->records[cursor.m_index]);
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
    check(page.records[cursor.m_index].data().size() == data.size(), internal::kTreeInconsistent);
    page.records.replaceData(cursor.m_index, data);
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
        parent.records.setChild(lastNotGreater(parent, probe), to);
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
