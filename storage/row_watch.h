// A table's watched row: the row as read, memos included, which a put of that row compares
// with the stored one, so that it writes nothing (89) when another program changed it.
//
//   none ─request─▶ requested ─read─▶ watched ─put of it, the next read─▶ none
//
// Removals ignore the watch.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "storage/table.h"
#include "vtx/error_codes.h"
#include "vtx/row.h"

namespace vtx {

class RowWatch {
public:
    void request() { m_requested = true; }
    // Ends the previous read's watch; whether the read that starts watches its row.
    bool startRead() {
        m_record.reset();
        return std::exchange(m_requested, false);
    }
    // Watches the row just read into buffer: the buffer itself when it was read with its
    // memos, else the stored row.
    ErrorCode keep(Table& table, std::uint32_t record, const Row& buffer, bool withMemos);
    // Ends the watch for a put of record; whether it watched that record.
    bool endFor(std::uint32_t record) { return std::exchange(m_record, std::nullopt) == record; }
    // The watched row as read.
    const Row& row() const { return m_row; }

private:
    bool m_requested = false;
    std::optional<std::uint32_t> m_record;
    Row m_row;
};

}  // namespace vtx
