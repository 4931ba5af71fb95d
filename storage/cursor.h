// A remembered position on one record of a store.
//
// Attached: the cursor points at a record of a cached page (page and index). Whenever
// that page is split, loses a record or leaves the cache, the cursor is detached and
// keeps a copy of its record's key. Resolving a detached cursor looks the key up again.
// A cursor with no position (never placed, its key gone, or resting on the empty-key
// record) is in state None.
#pragma once

#include <cstddef>
#include <string>

namespace vtx {

struct Page;
class RecordTree;

class Cursor {
public:
    enum class State { None, Attached, Detached };

    Cursor() = default;
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    State state() const { return m_state; }

private:
    friend class RecordTree;

    void attach(Page& page, std::size_t index);
    void detach();  // keeps the record's key
    void clear();   // no position at all
    void unregister();

    State m_state = State::None;
    Page* m_page = nullptr;
    std::size_t m_index = 0;
    std::string m_key;  // while detached
};

}  // namespace vtx
