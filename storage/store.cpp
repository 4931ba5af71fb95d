// The store's interface: opening, the operations on records and cursors, the header check
// and the recovery of an interrupted commit.
#include "storage/store.h"

#include <cerrno>
#include <new>

#include "storage/ciphered_file.h"
#include "storage/internal_check.h"
#include "storage/lock_region.h"

namespace vtx {

namespace {
// Page bytes (fill measures) of the pages a store's cache keeps after trimming them, for
// reading them again without the file: enough for the index pages and a good share of the
// leaves of a large file.
constexpr std::size_t kKeptPagesBudget = 64 << 20;
}  // namespace

Store::Store(std::unique_ptr<FileIo> file, StoreOptions options)
    : m_options(std::move(options)),
      m_file(std::move(file)),
      m_cache([this](std::int32_t n) { return loadPage(n); }, &RecordTree::detachCursors,
              kKeptPagesBudget),
      m_bands(m_header, *this),
      m_tree(m_cache, m_header, m_bands) {}

Store::~Store() = default;

ErrorCode Store::open(std::unique_ptr<FileIo> file, StoreOptions options,
                      std::unique_ptr<Store>& store) {
    file = withOwnerPassword(std::move(file), options.ownerPassword);
    std::unique_ptr<Store> opened(new Store(std::move(file), std::move(options)));
    // A file that is damaged from the start is an answer to the open, not an internal
    // error: the handler is not called. That includes a file cut short of the pages its
    // header describes, whose first read of a missing page would otherwise come back short.
    const QuietInternalErrors quiet;
    const ErrorCode error = opened->guarded([&] {
        opened->checkHeader(internal::kDescentHeaderCheck);
        check(opened->holdsItsPages(), internal::kShortRead);
    });
    if (error == kFileIsAlreadyLocked) return error;
    if (error != kOk) return kInvalidDataFile;
    opened->m_headerChecked = false;
    if (opened->releaseHeaderLock() != kOk) return kInvalidDataFile;
    if (const ErrorCode settled = opened->settleAtOpen(); settled != kOk) return settled;
    store = std::move(opened);
    return kOk;
}

// The shadow area stays on disk only until a program may write: readers that cannot
// settle it still read the state it settles to, but a control file deleted or moved in the
// meantime would leave them unable to tell.
ErrorCode Store::settleAtOpen() {
    if (m_options.readOnly || !m_diskHeader.unfinishedCommit()) return kOk;
    const ErrorCode error = beginWrite();
    const ErrorCode ended = endOperation();
    return error != kOk ? error : ended;
}

// --- Reading -------------------------------------------------------------------------

namespace {
std::optional<Record> keptIf(bool found, Record&& record) {
    return found ? std::optional<Record>(std::move(record)) : std::nullopt;
}
}  // namespace

ErrorCode Store::find(std::string_view key, std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.find(key, record), std::move(record));
    });
}

ErrorCode Store::next(std::string_view key, std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.next(key, record), std::move(record));
    });
}

ErrorCode Store::next(std::string_view key, std::optional<Record>& out, Cursor& follow) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.next(key, record, &follow), std::move(record));
    });
}

ErrorCode Store::previous(std::string_view key, std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.previous(key, record), std::move(record));
    });
}

ErrorCode Store::previous(std::string_view key, std::optional<Record>& out, Cursor& follow) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.previous(key, record, &follow), std::move(record));
    });
}

ErrorCode Store::atOrAfter(std::string_view key, std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.atOrAfter(key, record), std::move(record));
    });
}

ErrorCode Store::last(std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        Record record;
        out = keptIf(m_tree.last(record), std::move(record));
    });
}

ErrorCode Store::findData(std::string_view key, std::string& data, bool& found) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        found = m_tree.findData(key, data);
    });
}

ErrorCode Store::scan(std::string_view prefix, const std::function<bool(RecordView)>& visit) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        m_tree.scan(prefix, visit);
    });
}

// --- Changing ------------------------------------------------------------------------

ErrorCode Store::beginWrite(std::optional<LockClock::duration> lockLimit) {
    if (m_options.readOnly) return kAccessDenied;
    m_lockLimit = lockLimit;
    const ErrorCode error = guarded([&] {
        leaveReadPhase();
        checkHeader(internal::kDescentHeaderCheck);
        // A commit left unfinished while reading is settled now that the file may change.
        if (m_diskHeader.unfinishedCommit()) {
            takeHeader(readHeaderAtZero());
            recover(internal::kDescentHeaderCheck);
        }
    });
    m_lockLimit.reset();
    return error;
}

ErrorCode Store::beginRead() {
    return guarded([&] { checkHeader(internal::kDescentHeaderCheck); });
}

// Every change is refused in the read phase, with the number of the change's check.
void Store::beginChange(int readPhaseNumber) {
    check(!m_readPhase, readPhaseNumber);
    m_changed = true;
}

ErrorCode Store::insert(std::string_view key, std::string_view data) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        beginChange(internal::kInsertInReadPhase);
        m_tree.insert(Record::make(key, data));
    });
}

ErrorCode Store::remove(std::string_view key) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        beginChange(internal::kRemoveInReadPhase);
        m_tree.remove(key);
    });
}

ErrorCode Store::removeTable(std::string_view tableNumber) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        beginChange(internal::kRemoveInReadPhase);
        m_tree.removeTable(tableNumber);
    });
}

ErrorCode Store::issueNumber(std::string& number) {
    return guarded([&] {
        checkHeader(internal::kIssueHeaderCheck);
        beginChange(internal::kIssueInReadPhase);
        m_tree.ensureRoot();
        auto& counter = m_header.issueCounter;
        std::uint32_t issued = 0;
        do {
            for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
            }
            // Numbers stop short of FEh in their first byte.
            check(counter[0] < 0xFE, internal::kIssueCounterExhausted);
            issued = 0;
            for (const std::uint8_t byte : counter)
                issued = issued << 8 | byte;
        } while (lockByteInHeaderRegion(issued));
        number.assign(counter.begin(), counter.end());
    });
}

ErrorCode Store::raiseIssueCounter(std::uint32_t atLeast) {
    return guarded([&] {
        checkHeader(internal::kIssueHeaderCheck);
        beginChange(internal::kIssueInReadPhase);
        auto& counter = m_header.issueCounter;  // big-endian, as keys hold numbers
        std::uint32_t current = 0;
        for (const std::uint8_t byte : counter)
            current = current << 8 | byte;
        if (current >= atLeast) return;
        check(atLeast >> 24 < 0xFE, internal::kIssueCounterExhausted);
        for (int i = 3; i >= 0; --i, atLeast >>= 8)
            counter[i] = static_cast<std::uint8_t>(atLeast);
    });
}

// --- Cursors -------------------------------------------------------------------------

ErrorCode Store::position(Cursor& cursor, std::string_view key, bool& found) {
    return guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        found = m_tree.position(cursor, key);
    });
}

ErrorCode Store::resolve(Cursor& cursor, bool& hasPosition) {
    return guarded([&] {
        checkHeader(internal::kResolveHeaderCheck);
        hasPosition = m_tree.resolve(cursor);
    });
}

ErrorCode Store::recordAt(Cursor& cursor, std::optional<Record>& out) {
    return guarded([&] {
        checkHeader(internal::kResolveHeaderCheck);
        Record record;
        out = keptIf(m_tree.recordAt(cursor, record), std::move(record));
    });
}

ErrorCode Store::appendAtCursor(Cursor& cursor, std::string_view key, std::string_view data) {
    return guarded([&] {
        checkHeader(internal::kAppendHeaderCheck);
        beginChange(internal::kAppendInReadPhase);
        m_tree.appendAtCursor(cursor, Record::make(key, data));
    });
}

ErrorCode Store::removeAtCursor(Cursor& cursor) {
    return guarded([&] {
        checkHeader(internal::kResolveHeaderCheck);
        beginChange(internal::kRemoveInReadPhase);
        m_tree.removeAtCursor(cursor);
    });
}

ErrorCode Store::rewriteInPlace(Cursor& cursor, std::string_view data) {
    return guarded([&] {
        checkHeader(internal::kResolveHeaderCheck);
        beginChange(internal::kRewriteInReadPhase);
        m_tree.rewriteInPlace(cursor, data);
    });
}

// --- Operation boundaries ------------------------------------------------------------

ErrorCode Store::endOperation() {
    if (m_inTransaction) return kOk;
    const ErrorCode error = commit();
    m_readPhase = true;
    m_headerChecked = false;
    const ErrorCode released = releaseHeaderLock();
    return error != kOk ? error : released;
}

ErrorCode Store::truncateToEndOfData() {
    if (m_options.readOnly) return kOk;
    // Cutting the file is a change: it waits for the writer's lock.
    ErrorCode error = guarded([&] {
        leaveReadPhase();
        checkHeader(internal::kTruncateHeaderCheck);
    });
    if (error != kOk) return error;
    // An unfinished commit still needs the bytes past the end of data.
    if (m_diskHeader.unfinishedCommit() || m_changed) return kOk;
    const std::uint64_t end = m_header.endOfData();
    if (m_file.size() <= end) return kOk;
    return m_file.truncate(end);
}

ErrorCode Store::tryLockByte(std::uint64_t offset, bool& granted) {
    granted = false;
    if (m_lockedBytes.contains(offset)) return kOk;
    const int error = m_file.lock(offset, 1);
    if (error == 0) {
        granted = true;
        m_lockedBytes.insert(offset);
    }
    return error == 0 || error == EAGAIN ? kOk : errorFromErrno(error);
}

ErrorCode Store::unlockByte(std::uint64_t offset) {
    m_lockedBytes.erase(offset);
    return m_file.unlock(offset, 1) == 0 ? kOk : refuseAfterUnlock();
}

// --- Header check and recovery -------------------------------------------------------

void Store::checkHeader(int failNumber) {
    if (m_headerChecked) return;
    lockHeaderForOperation();
    m_headerChecked = true;
    if (!m_options.shared && m_headerValid) return;

    std::array<std::uint8_t, kHeaderSize> raw{};
    const std::size_t got = m_file.readUpTo(0, raw);
    if (got == 0) {
        // An empty file is a new data file; a header made in memory stays as it is.
        m_headerOnDisk = false;
        if (!m_headerValid) takeHeader(FileHeader::fresh());
        return;
    }
    check(got == kHeaderSize && FileHeader::defects(raw).empty(), failNumber);
    m_headerOnDisk = true;
    const FileHeader read = FileHeader::decode(raw);

    // Unchanged since it was last read or written: the cache is still valid.
    const bool same = m_headerValid && read.changeCount == m_diskHeader.changeCount &&
                      read.committedEnd == m_diskHeader.committedEnd &&
                      read.shadowEnd == m_diskHeader.shadowEnd;
    if (same) return;
    takeHeader(read);
    if (read.unfinishedCommit()) {
        recover(failNumber);
    } else {
        check(read.layoutDefects().empty(), failNumber);
    }
}

// Pages are read in place unless recovery reads them through shadow copies, so a settled
// file must reach the end of data; a new file has no pages yet.
bool Store::holdsItsPages() {
    if (!m_headerOnDisk || !m_shadowCopies.empty()) return true;
    return m_file.size() >= m_header.endOfData();
}

void Store::takeHeader(const FileHeader& header) {
    dropCache();
    m_header = header;
    m_diskHeader = header;
    m_headerValid = true;
    m_changed = false;
    m_shadowCopies.clear();
    m_shadowOf.clear();
}

void Store::dropCache() {
    m_cache.dropAll();
    m_tree.resetTempNumbers();
}

// Takes the new state from a whole shadow area, then undoes the commit, reads through the
// copies, or completes it. Without a whole shadow area the commit point was not reached
// (or was passed): the header at offset 0 is the state, its shadow area closed.
void Store::recover(int failNumber) {
    const auto readAt = [this](std::uint64_t offset, std::span<std::uint8_t> buffer) {
        return m_file.readUpTo(offset, buffer);
    };
    std::optional<ShadowArea> area = readShadowArea(m_diskHeader, m_file.size(), readAt, nullptr);
    const bool readPhase = m_readPhase || m_options.readOnly;
    if (!readPhase) m_file.clearError();  // recovery's own writes decide
    if (!area) {
        m_header.committedEnd = m_header.shadowEnd = m_header.endOfData();
        check(m_header.layoutDefects().empty(), failNumber);
        if (!readPhase && !writeSettledHeader()) failWrites();
        return;
    }
    check(area->header.layoutDefects().empty(), failNumber);
    const std::optional<std::optional<std::string>> oldMarker = markerOfOldState();
    m_header = area->header;
    m_shadowCopies = std::move(area->copies);
    for (const ShadowCopy& copy : m_shadowCopies)
        m_shadowOf[copy.ownOffset] = copy.shadowOffset;

    Record marker;
    const bool hasMarker = m_tree.find(transactionMarkerKey(), marker);
    const bool ordinary =
        oldMarker &&
        *oldMarker == (hasMarker ? std::optional<std::string>(marker.data()) : std::nullopt);
    const RecoveryDecision decision = !ordinary && m_options.transactionUnfinished
                                          ? m_options.transactionUnfinished(*this)
                                          : RecoveryDecision::Complete;
    // Undecided: the file keeps its shadow area for a later open to settle.
    if (decision == RecoveryDecision::Refuse) throw WriteFailure{kInvalidDataFile};
    if (decision == RecoveryDecision::Undo) {
        takeHeader(readHeaderAtZero());
        m_header.committedEnd = m_header.shadowEnd = m_header.endOfData();
        check(m_header.layoutDefects().empty(), failNumber);
        if (!readPhase && !writeSettledHeader()) failWrites();
        return;
    }
    if (!readPhase) completeRecovery();
}

// The transaction marker's data in the old state, which the store shows while recovery
// begins: none inside when it has no marker, none at all when it cannot be read (phase 2
// had begun writing over it). The pages read are dropped again.
std::optional<std::optional<std::string>> Store::markerOfOldState() {
    std::optional<std::optional<std::string>> data;
    try {
        const QuietInternalErrors quiet;
        Record record;
        // A file that never committed has no tree to look in.
        const bool found = m_header.changeCount != 0 && m_tree.find(transactionMarkerKey(), record);
        data = found ? std::optional<std::string>(record.data()) : std::nullopt;
    } catch (const InternalError&) {
        data.reset();
    }
    dropCache();
    return data;
}

// Copies every shadow block to its own offset, then settles the header.
void Store::completeRecovery() {
    const CommitLock lock(*this);
    dropCache();
    for (const ShadowCopy& shadow : m_shadowCopies) {
        Bytes block(shadow.length);
        m_file.read(shadow.shadowOffset, block);
        m_file.write(shadow.ownOffset, block);
    }
    m_file.flush();
    m_diskHeader = m_header;
    m_shadowCopies.clear();
    m_shadowOf.clear();
    if (!writeSettledHeader()) failWrites();
}

bool Store::writeSettledHeader() {
    const CommitLock lock(*this);
    m_header.committedEnd = m_header.shadowEnd = m_header.endOfData();
    writeHeader(0, m_header);
    m_file.flush();
    if (m_file.error() != kOk) return false;
    m_diskHeader = m_header;
    return true;
}

void Store::failWrites() {
    throw WriteFailure{m_file.error()};
}

ErrorCode Store::leaveUnsettled(ErrorCode error) {
    m_refusal = kOk;
    m_unsettled = error;
    m_file.clearError();
    discard();
    return kOk;
}

FileHeader Store::readHeaderAtZero() {
    std::array<std::uint8_t, kHeaderSize> raw{};
    m_file.read(0, raw);
    check(FileHeader::defects(raw).empty(), internal::kDescentHeaderCheck);
    return FileHeader::decode(raw);
}

void Store::writeHeader(std::uint64_t offset, const FileHeader& header) {
    std::array<std::uint8_t, kHeaderSize> raw{};
    header.encode(raw);
    m_file.write(offset, raw);
}

// --- Pages ---------------------------------------------------------------------------

std::unique_ptr<Page> Store::loadPage(std::int32_t number) {
    const int sizeClass = m_header.classOfPage(number);
    check(number >= 0 && sizeClass != 0, internal::kStoredSizeMismatch);
    const auto offset = static_cast<std::uint32_t>(pageOffset(number));
    const auto shadow = m_shadowOf.find(offset);
    m_pageBuffer.resize(static_cast<std::size_t>(sizeClass) * kUnitSize);
    m_file.read(shadow == m_shadowOf.end() ? offset : shadow->second, m_pageBuffer);

    auto page = std::make_unique<Page>();
    PageHeader header;
    const int defect = parsePageImage(m_pageBuffer, header, page->records, nullptr);
    if (defect != 0) raiseInternalError(defect);
    check(header.ownOffset == offset, internal::kStoredSizeMismatch);
    page->level = header.level;
    page->fill = fillMeasure(page->records, page->level);
    check(!page->records.empty() && page->fill == header.expandedSize, internal::kRecordsMismatch);
    return page;
}

void Store::movePage(std::int32_t from, std::int32_t to) {
    m_tree.movePage(from, to);
}

}  // namespace vtx
