// The table handle's appends, regets, moves without reading, saved positions, counts and
// duplicate tests: like every operation, each one runs through run().
#include "storage/driver_run.h"
#include "vtx/driver.h"

namespace vtx {

// Stores the buffer as a new row after letting go of a held one; if the release fails, nothing is
// appended. The new record number is dropped, and the Append rules set no flag, so unlike Add it
// does not raise CurrentRow.
ErrorCode TableHandle::append() {
    return run(Operation::Append, [&] {
        if (const ErrorCode error = releaseHeldRow(); error != kOk) return error;
        std::uint32_t record = 0;
        return m_state->table->append(m_buffer, record);
    });
}

// --- Regets and the no-memo request ------------------------------------------------------

ErrorCode TableHandle::regetByRecordPosition(std::string_view position) {
    return run(Operation::RegetByRecordPosition, [&] {
        // The lambda must fill the row it is given and not m_buffer: with a hold pending, readRow
        // passes a copy that reaches the buffer once the lock has succeeded.
        return readRow([&](Row& row, bool withMemos) {
            return m_state->sequence->regetByRecordPosition(position, row, withMemos);
        });
    });
}

ErrorCode TableHandle::regetByKeyPosition(std::uint8_t key, std::string_view position) {
    return run(
        Operation::RegetByKeyPosition,
        [&] {
            return readRow([&](Row& row, bool withMemos) {
                return m_state->sequence->regetByKeyPosition(key, position, row, withMemos);
            });
        },
        key);
}

ErrorCode TableHandle::noMemo() {
    return run(Operation::NoMemo, [&] {
        m_state->noMemoRequested = true;
        return kOk;
    });
}

// --- Moving without reading --------------------------------------------------------------

ErrorCode TableHandle::skip(std::int32_t count) {
    // Success clears CurrentRow, so a put straight after a skip is refused with
    // kRecordNotAvailable until a read makes a row current again. Failure clears Sequence as well.
    return run(Operation::Skip, [&] { return m_state->sequence->skip(count); });
}

// A failed end test answers 1, at the end, whatever made it fail.
ErrorCode TableHandle::atEnd(bool& end) {
    // Set before run(), because the state rules can refuse the test before the work ever touches
    // the answer.
    end = true;
    return run(Operation::AtEnd, [&] { return m_state->sequence->atEnd(Direction::Forward, end); });
}

ErrorCode TableHandle::atStart(bool& end) {
    end = true;
    return run(Operation::AtStart,
               [&] { return m_state->sequence->atEnd(Direction::Backward, end); });
}

// --- Saved positions -----------------------------------------------------------------------

ErrorCode TableHandle::recordPosition(std::string& position) {
    return run(Operation::RecordPosition,
               [&] { return m_state->sequence->recordPosition(position); });
}

ErrorCode TableHandle::keyPosition(std::uint8_t key, std::string& position) {
    return run(
        Operation::KeyPosition, [&] { return m_state->sequence->keyPosition(key, position); }, key);
}

// --- Counts and duplicate tests ------------------------------------------------------------

ErrorCode TableHandle::keyEntryCount(std::uint8_t key, std::uint32_t& count) {
    return run(
        Operation::KeyEntryCount,
        [&] {
            // A dynamic index is counted from its entries in memory; a key without one is counted
            // from the table's key statistics. On failure the caller's count stays as it was.
            if (const DynamicIndex* index = m_state->table->dynamicIndex(key)) {
                count = static_cast<std::uint32_t>(index->entries.size());
                return kOk;
            }
            Statistics statistics;
            const ErrorCode error = m_state->table->keyStatistics(key, statistics);
            if (error == kOk) count = statistics.count;
            return error;
        },
        key);
}

ErrorCode TableHandle::sequenceKey(std::uint32_t& number) {
    // Fetched ahead of run(), which takes the key as an argument for its rule check. That is also
    // before firstUse(), so m_state may still be null here, for instance after an operation that
    // freed it.
    const std::optional<std::uint8_t> key =
        m_state && m_state->sequence ? m_state->sequence->orderKey() : std::nullopt;
    return run(
        Operation::SequenceKey,
        [&] {
            // Keys count from 0 inside and from 1 in the answer, which leaves 0 for a sequence in
            // no key's order: key 2 answers 3.
            number = key ? *key + 1u : 0u;
            return kOk;
        },
        key);
}

ErrorCode TableHandle::duplicateTest(bool& duplicate) {
    // Tests the values in the buffer, not a stored row, and names no single key. The rules ask for
    // Write here, but not for the test on one key, which asks for Built instead.
    return run(Operation::DuplicateTest, [&] {
        return m_state->table->isDuplicate(std::nullopt, m_buffer,
                                           m_state->sequence->currentRecord(), duplicate);
    });
}

ErrorCode TableHandle::duplicateTestOnKey(std::uint8_t key, bool& duplicate) {
    return run(
        Operation::DuplicateTestOnKey,
        [&] {
            return m_state->table->isDuplicate(key, m_buffer, m_state->sequence->currentRecord(),
                                               duplicate);
        },
        key);
}

}  // namespace vtx
