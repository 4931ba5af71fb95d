// The ordered records of one data file, kept in a tree of pages.
//
// Leaves (level 0) hold the records. An index page holds one separator per child: a
// key-only copy of the child's first record, paired with the child's page number. The
// root keeps its page number for the life of the file; the tree grows at the top.
//
// Invariants between operations:
//   1. Keys are unique and ascend within a page and across the leaves from left to right.
//   2. A separator equals its child's first key; the first separator of every page on the
//      leftmost path is the empty key.
//   3. Every page holds at least one record; children sit exactly one level lower.
//   4. The empty-key record (key and data both empty) is the first record of the leftmost
//      leaf. It is never removed and never returned.
//   5. A page's fill equals fillMeasure(records, level). A page is split when its fill
//      exceeds 15,094, or exceeds 4,096 while it holds more than 20 records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "storage/bands.h"
#include "storage/cursor.h"
#include "storage/file_header.h"
#include "storage/page_cache.h"
#include "storage/record.h"

namespace vtx {

class RecordTree {
public:
    RecordTree(PageCache& cache, FileHeader& header, Bands& bands)
        : m_cache(cache), m_header(header), m_bands(bands) {}

    // On a new store (change count 0): change count 1 and a root leaf holding the
    // empty-key record.
    void ensureRoot();

    bool find(std::string_view key, Record& out);
    // The same for the record's data alone, assigned to out; out is left alone when there is
    // no such record.
    bool findData(std::string_view key, std::string& out);
    // With a follow cursor, a step from the record the cursor rests on that stays within
    // its leaf needs no descent; the cursor is left on the record found. A step that would
    // answer a key not beyond the one given (not before it, for previous; below it, for
    // atOrAfter) finds the tree damaged: internal error kTreeInconsistent.
    bool next(std::string_view key, Record& out, Cursor* follow = nullptr);
    bool previous(std::string_view key, Record& out, Cursor* follow = nullptr);
    // The record with this key, or else the first one after it: one descent for both.
    bool atOrAfter(std::string_view key, Record& out);
    bool last(Record& out);
    // Calls visit with every record whose key starts with prefix, in key order, until visit
    // returns false. The views point into cached pages: they are valid only during the call,
    // and visit must not touch the tree.
    void scan(std::string_view prefix, const std::function<bool(RecordView)>& visit);

    void insert(Record record);
    void remove(std::string_view key);
    // Removes every record whose key starts with the 4-byte table number, last first.
    void removeTable(std::string_view tableNumber);

    // Places the cursor on the record with exactly this key; false when there is none.
    bool position(Cursor& cursor, std::string_view key);
    // Re-attaches a detached cursor; false when it has no position.
    bool resolve(Cursor& cursor);
    bool recordAt(Cursor& cursor, Record& out);
    void appendAtCursor(Cursor& cursor, Record record);
    void removeAtCursor(Cursor& cursor);
    // Replaces the data of the cursor's record with data of the same length.
    void rewriteInPlace(Cursor& cursor, std::string_view data);

    // Renumbers a page and the one reference to it.
    void movePage(std::int32_t from, std::int32_t to);

    std::int32_t newTempNumber() { return --m_nextTemp; }
    void resetTempNumbers() { m_nextTemp = 0; }

    // Detaches every cursor on a page that is about to change shape or leave the cache.
    static void detachCursors(Page& page);

private:
    Page& root();
    Page& child(const Page& parent, std::size_t index);
    Page& descend(std::string_view key, int level);
    bool located(std::string_view key, RecordView& view);
    bool stepInLeaf(Cursor& follow, std::string_view key, bool forward, Record& out);
    bool onward(std::string_view key, bool orEqual, Record& out, Cursor* follow);
    // The leaf and index of the first record greater than key (or equal to it, with
    // orEqual), found by a descent; false when there is none.
    bool onwardInLeaf(std::string_view key, bool orEqual, Page*& leaf, std::size_t& index);
    bool before(std::string_view key, Record& out, Cursor* follow);
    static bool answer(Page& leaf, std::size_t index, Record& out, Cursor* follow);
    void insertAt(Page& page, std::size_t index, Record record);
    void insertAtLevel(Record record, int level);
    void split(Page& page);
    Page& findParent(const Page& page, std::string_view probe);
    void eraseRecord(Page& page, std::size_t index);
    void fixParentsAfterRemove(Page& leaf, std::string_view removedKey);
    void leaveTree(Page& page);
    void linkSeparator(const Page& page);

    PageCache& m_cache;
    FileHeader& m_header;
    Bands& m_bands;
    std::int32_t m_nextTemp = 0;
};

}  // namespace vtx
