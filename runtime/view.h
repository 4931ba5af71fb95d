// View: a filtered, key-ordered reading cursor over one table, one per browse or report.
// It reads through the table's handle into the handle's record buffer.
//
// A reading pass: close; set the order (from the start of a key, from the key values now in
// the buffer, or from the record now in the buffer); set the filter; open; then next and
// previous. Without an order set since the last close, open reads in record order from the
// start of the table. The order's start is taken when the order is set (key values from the
// buffer as it is then); an error there is the order's error and open reports it again.
//
// Reading:
//   - next and previous read the neighbouring record for which the filter holds, skipping
//     the others. The records skipped pass through the record buffer on the way; a read that
//     ends without a record puts the buffer back as it was before the read and leaves the
//     table no current row, so a record the filter or the limit refused (another user's
//     entry, say) never stays behind for the caller to show, copy or write over.
//   - The view stands on the record it read last, so reversing direction in the middle reads
//     that record's neighbour the other way (next A, B, C, then previous gives B).
//   - 33 ("Record Not Available") when no record is left that way: the view then stands past
//     that end. Reading on the same way gives 33 again; reading the other way starts afresh
//     from that end (after next gave 33, previous reads the view's last record; after
//     previous gave 33, next reads its first). Other errors of the table are passed on.
//
// Positions: position() is the saved position of the record last read, blank-padded to 512
// characters (longer only for a key of more than 508 bytes): in key order the table's key position
// (record number, then the key value as read), in record order its record position (the record
// number). resetToPosition starts the pass at that entry, so the next `next` reads that record
// again (or, when it has gone, the one after it) and leaves the view on it whatever the direction
// of the reads before: this is how a page refill starts from its edge row. `previous` right after a
// reset also reads that record (or, when it has gone, the one before it).
//
// A limit keeps a pass over a key within the records whose first key fields hold the values
// the buffer holds when the limit is set (one user's entries, say): a pass from the start
// begins at the limit's first record reading forwards and at its last reading backwards, and
// a read past either end of the limit gives 33 at once instead of walking the rest of the key.
// A filter still applies within the limit.
//
// errorCode() is the code of the last operation, 0 for none. A filter text that cannot be
// read gives kFilterRefused and the view reads without a filter; filterMessage() says why.
// Reading while no pass is open gives 37 ("File Not Open"); opening an open view gives 52.
//
// The table handle and the declaration must outlive the view, and the outer scope and the
// values it finds must outlive every filter set through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/filter_expression.h"
#include "runtime/filter_scope.h"
#include "vtx/driver.h"

namespace rt {

// The error a refused filter text sets.
inline constexpr vtx::ErrorCode kFilterRefused = vtx::kUnknownErrorPosted;

inline constexpr std::size_t kViewPositionSize = 512;

class View {
public:
    // Filter names are the fields and memos of the table's record buffer, then the outer
    // scope's (the procedure's variables and other files' fields).
    View(vtx::TableHandle& table, const vtx::Declaration& declaration, NameScope outer = {});

    // Ends the reading pass and forgets the order and the filter.
    void close();

    // Reading orders; keys count from 0 as the table's declaration lists them.
    vtx::ErrorCode orderFromStart(std::uint8_t key);
    vtx::ErrorCode orderFromKeyValues(std::uint8_t key);
    vtx::ErrorCode orderFromBufferRecord(std::uint8_t key);

    // Limits the order's pass to the records whose first `fields` key fields equal the buffer's
    // values now (letters without regard to case in a case-insensitive key). Set after the
    // order and before open; nothing without a key order.
    vtx::ErrorCode limitToLeadingFields(std::size_t fields);

    // An empty (or all-blank) text removes the filter.
    vtx::ErrorCode setFilter(std::string_view text);
    const std::string& filterMessage() const { return m_filterMessage; }

    vtx::ErrorCode open();
    vtx::ErrorCode next();
    vtx::ErrorCode previous();

    const std::string& position() const { return m_position; }
    vtx::ErrorCode resetToPosition(std::string_view position);
    // Reads the record at a position again into the buffer, under watch.
    vtx::ErrorCode watchAndReread(std::string_view position);

    vtx::ErrorCode errorCode() const { return m_error; }

private:
    // The bytes of a limit: the leading key fields and the values they must hold.
    struct Limit {
        std::vector<const vtx::FieldDeclaration*> fields;  // the leading key fields
        std::vector<const vtx::FieldDeclaration*> others;  // the key's other fields
        std::string values;                                // the leading fields' bytes
        bool noCase = false;
    };

    vtx::ErrorCode read(vtx::Direction direction);
    // Reads the neighbouring record the limit and the filter let through; sets refused when
    // a record they refused reached the buffer.
    vtx::ErrorCode readAccepted(vtx::Direction direction, bool& refused);
    // Starts the table's sequence from the start of the order reading forwards, from its end
    // reading backwards; within the limit when there is one.
    vtx::ErrorCode startFromEdge(vtx::Direction direction);
    // Whether the record in the buffer lies within the limit.
    bool withinLimit() const;
    // Notes the order's start and its error.
    vtx::ErrorCode ordered(std::optional<std::uint8_t> key, vtx::ErrorCode error);
    vtx::ErrorCode done(vtx::ErrorCode error) { return m_error = error; }

    vtx::TableHandle& m_table;
    const vtx::Declaration& m_declaration;
    NameScope m_scope;
    bool m_ordered = false;             // an order was set since the last close
    std::optional<std::uint8_t> m_key;  // the order's key; none: record order
    bool m_fromStart = false;           // the order starts at the start of its key
    std::optional<Limit> m_limit;
    bool m_startAtLimitEdge = false;  // the first read starts at the limit's edge
    vtx::ErrorCode m_orderError = vtx::kOk;
    std::optional<FilterExpression> m_filter;
    std::string m_filterMessage;
    bool m_open = false;
    std::optional<vtx::Direction> m_pastEnd;  // the end the last read ran into
    std::string m_position = std::string(kViewPositionSize, ' ');
    vtx::ErrorCode m_error = vtx::kOk;
};

}  // namespace rt
