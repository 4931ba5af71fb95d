// Reading passes of a view over its table handle.
#include "runtime/view.h"

#include <tuple>
#include <utility>

#include "text/ascii.h"

namespace rt {

using vtx::Direction;
using vtx::ErrorCode;
using vtx::kOk;

View::View(vtx::TableHandle& table, const vtx::Declaration& declaration, NameScope outer)
    : m_table(table),
      m_declaration(declaration),
      m_scope(chainScopes(recordScope(declaration, table.buffer()), std::move(outer))) {}

void View::close() {
    m_open = false;
    m_ordered = false;
    m_key.reset();
    m_fromStart = false;
    m_limit.reset();
    m_startAtLimitEdge = false;
    m_orderError = kOk;
    m_filter.reset();
    m_filterMessage.clear();
    m_pastEnd.reset();
    m_error = kOk;
}

ErrorCode View::orderFromStart(std::uint8_t key) {
    const ErrorCode error = ordered(key, m_table.startOfKey(key));
    m_fromStart = true;
    return error;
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
    m_fromStart = false;
    m_limit.reset();
    m_startAtLimitEdge = false;
    m_orderError = error;
    m_pastEnd.reset();
    return done(error);
}

ErrorCode View::limitToLeadingFields(std::size_t fields) {
    if (!m_key || *m_key >= m_declaration.keys.size()) return done(kOk);
    const vtx::KeyDeclaration& key = m_declaration.keys[*m_key];
    Limit limit;
    limit.noCase = (key.flags & vtx::kKeyNoCase) != 0;
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const vtx::FieldDeclaration* field = &m_declaration.fields.at(key.components[i].field + 1);
        (i < fields ? limit.fields : limit.others).push_back(field);
    }
    for (const vtx::FieldDeclaration* field : limit.fields)
        limit.values += m_table.buffer().image.substr(field->offset, field->elementSize);
    m_limit = std::move(limit);
    m_startAtLimitEdge = m_fromStart;
    return done(kOk);
}

bool View::withinLimit() const {
    const std::string& image = m_table.buffer().image;
    std::size_t at = 0;
    for (const vtx::FieldDeclaration* field : m_limit->fields) {
        for (std::uint32_t i = 0; i < field->elementSize; ++i, ++at) {
            const char stored = field->offset + i < image.size() ? image[field->offset + i] : ' ';
            const char wanted = m_limit->values[at];
            if (m_limit->noCase ? txt::asciiUpper(stored) != txt::asciiUpper(wanted)
                                : stored != wanted)
                return false;
        }
    }
    return true;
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
    // ordered() keeps the error as the order's, answered below.
    if (!m_ordered) std::ignore = ordered(std::nullopt, m_table.startOfTable());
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
    if (m_pastEnd || m_startAtLimitEdge) {
        // The sequence ended at the other end, or starts at an edge of the limit: start from
        // the edge this read goes away from.
        m_pastEnd.reset();
        m_startAtLimitEdge = false;
        if (const ErrorCode error = startFromEdge(direction); error != kOk) return done(error);
    }
    // Only a limit or a filter can refuse a record, so only then is the buffer kept.
    std::optional<vtx::Row> kept;
    if (m_limit || m_filter) kept = m_table.buffer();
    bool refused = false;
    if (const ErrorCode error = readAccepted(direction, refused); error != kOk) {
        if (refused) {
            m_table.buffer() = std::move(*kept);
            // A failed read of record 0 leaves the table no current row and the buffer as
            // it is; the view's sequence goes on where it stands.
            std::ignore = m_table.getByRecordNumber(0);
        }
        return done(error);
    }
    std::string position;
    const ErrorCode error =
        m_key ? m_table.keyPosition(*m_key, position) : m_table.recordPosition(position);
    if (error != kOk) return done(error);
    if (position.size() < kViewPositionSize) position.resize(kViewPositionSize, ' ');
    m_position = std::move(position);
    return done(kOk);
}

ErrorCode View::readAccepted(Direction direction, bool& refused) {
    for (;;) {
        ErrorCode error = direction == Direction::Forward ? m_table.next() : m_table.previous();
        if (error == kOk && m_limit && !withinLimit()) {
            refused = true;
            error = vtx::kRecordNotAvailable;
        }
        if (error == vtx::kRecordNotAvailable) m_pastEnd = direction;
        if (error != kOk) return error;
        if (!m_filter || m_filter->matches()) return kOk;
        refused = true;
    }
}

// Within a limit the sequence starts at the limit's key values with the other key fields at
// their lowest (reading forwards) or highest (reading backwards) bytes; the buffer is left as
// it was.
ErrorCode View::startFromEdge(Direction direction) {
    if (!m_key) return m_table.startOfTable();
    if (!m_limit) return m_table.startOfKey(*m_key);
    vtx::Row& row = m_table.buffer();
    const std::string image = row.image;
    std::size_t at = 0;
    for (const vtx::FieldDeclaration* field : m_limit->fields) {
        row.image.replace(field->offset, field->elementSize,
                          m_limit->values.substr(at, field->elementSize));
        at += field->elementSize;
    }
    const char edge = direction == Direction::Forward ? '\x00' : '\xFF';
    for (const vtx::FieldDeclaration* field : m_limit->others)
        row.image.replace(field->offset, field->elementSize, field->elementSize, edge);
    const ErrorCode error = m_table.startAtKeyValue(*m_key);
    row.image = image;
    return error;
}

ErrorCode View::resetToPosition(std::string_view position) {
    if (!m_open) return done(vtx::kFileNotOpen);
    m_pastEnd.reset();
    m_startAtLimitEdge = false;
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
