// The watched row as read (row_watch.h).
#include "storage/row_watch.h"

namespace vtx {

ErrorCode RowWatch::keep(Table& table, std::uint32_t record, const Row& buffer, bool withMemos) {
    if (withMemos) {
        m_row = buffer;
    } else if (const ErrorCode error = table.read(record, m_row); error != kOk) {
        return error;
    }
    m_record = record;
    return kOk;
}

}  // namespace vtx
