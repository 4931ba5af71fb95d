// Reading passes of a view over its table handle.
#include "runtime/view.h"

#include <utility>

namespace rt {

using vtx::Direction;
using vtx::ErrorCode;
using vtx::kOk;

View::View(vtx::TableHandle& table, const vtx::Declaration& declaration, NameScope outer)
    : m_table(table),
      m_scope(chainScopes(recordScope(declaration, table.buffer()), std::move(outer))) {}

ErrorCode View::close() {
    m_open = false;
    m_ordered = false;
    m_key.reset();
    m_orderError = kOk;
    m_filter.reset();
    m_filterMessage.clear();
    m_pastEnd.reset();
    return done(kOk);
}

ErrorCode View::orderFromStart(std::uint8_t key) {
    return ordered(key, m_table.startOfKey(key));
}

ErrorCode View::orderFromKeyValues(std::uint8_t key) {
    return ordered(key, m_table.startAtKeyValue(key));
}

// The buffer's key values with the current row's record number find the record's own entry
// even among duplicates; without a current row the key values alone are the best guess.
ErrorCode View::orderFromBufferRecord(std::uint8_t key) {
    std::uint32_t record = 0;
    if (m_table.recordNumber(record) != kOk) return ordered(key, m_table.startAtKeyValue(key));
    return ordered(key, m_table.startAtKeyValueAndRecordNumber(key, record));
}

ErrorCode View::ordered(std::optional<std::uint8_t> key, ErrorCode error) {
    m_ordered = true;
    m_key = key;
    m_orderError = error;
    m_pastEnd.reset();
    return done(error);
}

ErrorCode View::setFilter(std::string_view text) {
    m_filter.reset();
    m_filterMessage.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return done(kOk);
    ParseResult<FilterExpression> filter = FilterExpression::parse(text, m_scope);
    if (!filter.ok()) {
        const ParseError& error = filter.error();
        m_filterMessage = error.message + " (at offset " + std::to_string(error.offset) + ")";
        return done(kFilterRefused);
    }
    m_filter = filter.value();
    return done(kOk);
}

ErrorCode View::open() {
    if (m_open) return done(vtx::kFileAlreadyOpen);
    m_open = true;
    m_pastEnd.reset();
    if (!m_ordered) ordered(std::nullopt, m_table.startOfTable());
    return done(m_orderError);
}

ErrorCode View::next() {
    return read(Direction::Forward);
}

ErrorCode View::previous() {
    return read(Direction::Backward);
}

ErrorCode View::read(Direction direction) {
    if (!m_open) return done(vtx::kFileNotOpen);
    if (m_pastEnd == direction) return done(vtx::kRecordNotAvailable);
    if (m_pastEnd) {
        // The table's sequence ended at the other end: start again from there.
        m_pastEnd.reset();
        if (const ErrorCode error = startFromEdge(); error != kOk) return done(error);
    }
    for (;;) {
        const ErrorCode error =
            direction == Direction::Forward ? m_table.next() : m_table.previous();
        if (error == vtx::kRecordNotAvailable) m_pastEnd = direction;
        if (error != kOk) return done(error);
        if (!m_filter || m_filter->matches()) break;
    }
    std::string position;
    const ErrorCode error =
        m_key ? m_table.keyPosition(*m_key, position) : m_table.recordPosition(position);
    if (error != kOk) return done(error);
    if (position.size() < kViewPositionSize) position.resize(kViewPositionSize, ' ');
    m_position = std::move(position);
    return done(kOk);
}

ErrorCode View::startFromEdge() {
    return m_key ? m_table.startOfKey(*m_key) : m_table.startOfTable();
}

ErrorCode View::resetToPosition(std::string_view position) {
    if (!m_open) return done(vtx::kFileNotOpen);
    m_pastEnd.reset();
    return done(m_key ? m_table.startAtKeyPosition(*m_key, position)
                      : m_table.startAtRecordPosition(position));
}

ErrorCode View::watchAndReread(std::string_view position) {
    // A key position begins with the record number, so the record is found by its number
    // even when its key value was changed meanwhile.
    if (const ErrorCode error = m_table.watch(); error != vtx::kOk) return done(error);
    return done(m_table.regetByRecordPosition(position));
}

}  // namespace rt
