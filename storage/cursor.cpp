// Attaching and detaching cursors; the page keeps the list of cursors attached to it.
#include "storage/cursor.h"

#include <algorithm>

#include "storage/page.h"

namespace vtx {

Cursor::~Cursor() {
    unregister();
}

void Cursor::unregister() {
    if (m_page == nullptr) return;
    auto& list = m_page->cursors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_page = nullptr;
}

void Cursor::attach(Page& page, std::size_t index) {
    if (m_page != &page) {
        unregister();
        page.cursors.push_back(this);
        m_page = &page;
    }
    m_index = index;
    m_state = State::Attached;
    m_key.clear();
}

void Cursor::detach() {
    if (m_state != State::Attached) return;
    m_key = std::string(m_page->records[m_index].key());
    m_state = State::Detached;
    m_page = nullptr;  // the page clears its own list
}

void Cursor::clear() {
    unregister();
    m_state = State::None;
    m_key.clear();
}

}  // namespace vtx
