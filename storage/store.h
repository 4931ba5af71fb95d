// The store of one data file: its header, page cache, record tree and commit.
//
// Its parts: store.cpp (opening, records, cursors, the header check and recovery),
// commit.cpp (the two-phase commit and discard), store_header_lock.cpp (the header lock of an
// operation) and store_transaction.cpp (its share of a multi-file transaction).
//
// The table layer sees only records. Each operation checks the header at its first page
// access, changes records only after beginWrite(), and ends with endOperation(), which
// commits and returns the store to its read phase.
//
// States of the file on disk and what a crash at any point leaves:
//
//   settled ──phase 1──▶ shadow announced ──phase 2──▶ settled
//      ▲                      │ crash
//      └──── recovery ◀───────┘  (copies the shadow area into place, or undoes it when
//                                 an unfinished multi-file transaction says so)
//
// Before the header at offset 0 announces the shadow area, the old state is untouched:
// new bytes lie past the old end of data or inside the shadow area. After it, the shadow
// area holds the complete new state. A crash therefore leaves the old state or the new
// one, never a mix.
//
// Header lock (header_lock.h), by the sharing the file was opened with: with EveryOperation
// the first page access of an operation takes the reader slot in the read phase and the
// writer's lock otherwise (leaving the read phase gives up the slot first, and the header
// is checked again under the writer's lock); endOperation() gives it up. A store in a
// transaction keeps it between operations. With CommitOnly only commit phase 2 and
// recovery take the writer's lock. Invariant: within an operation, a checked header means
// the header lock the store's locking asks for is held.
//
// Errors come back as numbers. An internal error (a damaged file) fails the operation
// with 36 and leaves the store refusing every later operation; so does a failed write or
// flush of a recovery or of a transaction's phase 1, with its error, and an unlock that the
// operating system refuses (internal error 2358).
//
// The commit point of a commit is the write of the header that announces its shadow area.
// A write or flush that fails before it leaves the old state: the commit fails with its
// error. One that fails after it leaves a file that every opener completes: the commit has
// stored its changes and succeeds, unsettledCommit() keeps the error, and the store reads
// the file afresh at its next operation, which settles it.
//
// An interrupted commit is settled (completed or undone, on disk) by the first operation
// that may write: a store opened for writing settles it when it opens, and a store in its
// read phase reads the state that the settlement will give without writing.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/bands.h"
#include "storage/block_file.h"
#include "storage/cursor.h"
#include "storage/file_header.h"
#include "storage/header_lock.h"
#include "storage/internal_check.h"
#include "storage/page_cache.h"
#include "storage/record_keys.h"
#include "storage/record_tree.h"
#include "storage/shadow_area.h"
#include "vtx/env.h"
#include "vtx/error_codes.h"
#include "vtx/file_io.h"

namespace vtx {

class Store;

// What recovery does with an interrupted commit: copy its shadow area into place, undo it
// (its multi-file transaction did not complete), or leave the file as it is and refuse it
// with 36 because the outcome cannot be decided now.
enum class RecoveryDecision { Complete, Undo, Refuse };

struct StoreOptions {
    // Another handle may change the file between operations: read the header at the start
    // of every operation instead of once.
    bool shared = true;
    // Which operations lock the header against other programs.
    HeaderLocking headerLocking = HeaderLocking::None;
    bool readOnly = false;
    // Enciphers the file with this owner password (Windows-1252 bytes; trailing spaces do
    // not count); empty: the file is stored plain. Never logged.
    std::string ownerPassword;
    // Asked during recovery, with the store showing the interrupted commit's new state,
    // whether that commit belongs to a multi-file transaction that did not complete. Not
    // asked when the commit left the transaction marker as it was (an ordinary commit).
    // Unset: complete it.
    std::function<RecoveryDecision(Store&)> transactionUnfinished;
    // Whose clock the waits for the header lock run on.
    Env* env = &systemEnv();
    // How long an operation waits at most for the header lock, opening included (then 32);
    // none: as long as it takes. A limit given to beginWrite() or a transaction counts instead.
    std::optional<LockClock::duration> lockLimit;
};

class Store : private PageMover {
public:
    // Opens the store over a file; fails with 36 when the header is short or unsigned, or
    // when the file is cut short of the pages the header describes, and with 32 when the
    // header lock was not granted within the options' lock limit.
    static ErrorCode open(std::unique_ptr<FileIo> file, StoreOptions options,
                          std::unique_ptr<Store>& store);
    ~Store() override;

    // Reading. The empty-key record is never returned.
    ErrorCode find(std::string_view key, std::optional<Record>& out);
    ErrorCode next(std::string_view key, std::optional<Record>& out);
    ErrorCode previous(std::string_view key, std::optional<Record>& out);
    // The same with a follow cursor, kept by the caller from one step to the next: a step
    // that stays within the leaf of the record the cursor rests on needs no descent.
    ErrorCode next(std::string_view key, std::optional<Record>& out, Cursor& follow);
    ErrorCode previous(std::string_view key, std::optional<Record>& out, Cursor& follow);
    // The record with this key, or else the first one after it.
    ErrorCode atOrAfter(std::string_view key, std::optional<Record>& out);
    ErrorCode last(std::optional<Record>& out);
    // The data of the record with this key into data, which keeps its capacity; found says
    // whether there was one (data is then left as it was).
    ErrorCode findData(std::string_view key, std::string& data, bool& found);
    // Calls visit with every record whose key starts with prefix, in key order, until visit
    // returns false: views into the cache, valid only during the call. visit must not call
    // the store.
    ErrorCode scan(std::string_view prefix, const std::function<bool(RecordView)>& visit);

    // Leaves the read phase; every change needs it first. Settles an interrupted commit.
    // With a lock limit, waits that long at most for the writer's lock (then 32).
    ErrorCode beginWrite(std::optional<LockClock::duration> lockLimit = std::nullopt);
    // Takes the header lock for reading now and keeps it until endOperation(): the reads
    // in between see one committed state, and other programs' commits wait for them.
    ErrorCode beginRead();
    ErrorCode insert(std::string_view key, std::string_view data);
    ErrorCode remove(std::string_view key);
    ErrorCode removeTable(std::string_view tableNumber);
    // Adds one to the issue counter and returns it as 4 key bytes. Numbers whose lock byte
    // would fall inside the header lock are skipped.
    ErrorCode issueNumber(std::string& number);
    // Makes the issue counter at least this number, for records brought in from elsewhere.
    ErrorCode raiseIssueCounter(std::uint32_t atLeast);

    ErrorCode position(Cursor& cursor, std::string_view key, bool& found);
    ErrorCode resolve(Cursor& cursor, bool& hasPosition);
    ErrorCode recordAt(Cursor& cursor, std::optional<Record>& out);
    ErrorCode appendAtCursor(Cursor& cursor, std::string_view key, std::string_view data);
    ErrorCode removeAtCursor(Cursor& cursor);
    ErrorCode rewriteInPlace(Cursor& cursor, std::string_view data);

    ErrorCode commit();
    // After a commit that succeeded: the error that kept it from settling the file past its
    // commit point (its changes are stored; the next operation or opener settles them); 0
    // when it settled.
    ErrorCode unsettledCommit() const { return m_unsettled; }
    void discard();
    // Commits, gives up the header lock and returns to the read phase; while the store
    // takes part in a transaction it does none of these, so that the changes wait for the
    // transaction's commit.
    ErrorCode endOperation();

    // A multi-file transaction (see transaction.h). Joining leaves the read phase until
    // leaveTransaction(), which gives up the header lock. prepare() stores the marker and runs
    // phase 1, so that the shadow area holds the new state; then either commitPrepared() runs phase
    // 2 or withdraw() closes the shadow area again, keeping the old state. Both do nothing (and
    // return any refusal) when the store is not prepared. With a lock limit, joining waits
    // that long at most for the writer's lock (then 32).
    ErrorCode joinTransaction(std::optional<LockClock::duration> lockLimit = std::nullopt);
    void leaveTransaction();
    bool inTransaction() const { return m_inTransaction; }
    ErrorCode prepare(const TransactionMarker& marker);
    ErrorCode commitPrepared();
    ErrorCode withdraw();
    // Cuts the file at its end of data (when a table is closed).
    ErrorCode truncateToEndOfData();

    // One byte of the lock region (lock_region.h), without waiting: granted is false when
    // another program holds it, or another table of this program (the operating system would
    // grant this file description's own byte again, and the first unlock would then free it
    // for everyone). A refused unlock is internal error 2358.
    ErrorCode tryLockByte(std::uint64_t offset, bool& granted);
    ErrorCode unlockByte(std::uint64_t offset);

    const FileHeader& header() const { return m_header; }
    bool changed() const { return m_changed; }
    std::size_t changedPageCount() const { return m_cache.changedCount(); }
    std::size_t cachedUnchangedPages() const { return m_cache.unchangedCount(); }

private:
    Store(std::unique_ptr<FileIo> file, StoreOptions options);

    template <typename F>
    ErrorCode guarded(F&& body);
    void beginChange(int readPhaseNumber);

    // Header lock (store_header_lock.cpp).
    class CommitLock;
    void lockHeaderForOperation();
    void leaveReadPhase();
    ErrorCode releaseHeaderLock();
    ErrorCode refuseAfterUnlock();

    // Header check and recovery.
    void checkHeader(int failNumber);
    // Whether the file reaches every page the header describes (checked at open).
    bool holdsItsPages();
    void takeHeader(const FileHeader& header);
    void recover(int failNumber);
    std::optional<std::optional<std::string>> markerOfOldState();
    void completeRecovery();
    // Rewrites the header in memory at offset 0 with its shadow area closed, and flushes;
    // false when a write or the flush failed.
    bool writeSettledHeader();
    // Settles an interrupted commit found at open, when the store may write.
    ErrorCode settleAtOpen();
    void dropCache();

    // Pages.
    std::unique_ptr<Page> loadPage(std::int32_t number);
    void movePage(std::int32_t from, std::int32_t to) override;

    // Commit.
    ErrorCode commitPhaseOne();
    ErrorCode commitPhaseTwo();
    std::vector<Page*> changedPagesInFileOrder();
    void placeChangedPages();
    bool placeMisplacedPages();
    void place(Page& page);
    void writeHeader(std::uint64_t offset, const FileHeader& header);
    FileHeader readHeaderAtZero();

    // Unwinds an operation whose writes failed in a way that leaves the file's state
    // uncertain; the store then refuses every operation with this error.
    struct WriteFailure {
        ErrorCode error;
    };
    // Unwinds an operation that could not take the header lock; the store stays usable.
    struct LockFailure {
        ErrorCode error;
    };
    [[noreturn]] void failWrites();
    // A commit whose writes failed past its commit point: the error is kept as unsettled,
    // the store forgets its state so that its next operation reads the file, and the commit
    // succeeds.
    ErrorCode leaveUnsettled(ErrorCode error);

    StoreOptions m_options;
    BlockFile m_file;
    HeaderLock m_headerLock{m_file, *m_options.env};
    FileHeader m_header;      // the state the store works on
    FileHeader m_diskHeader;  // the header as it stands at offset 0
    bool m_headerValid = false;
    bool m_headerOnDisk = false;  // offset 0 holds a header (the file is not new)
    PageCache m_cache;
    Bands m_bands;
    RecordTree m_tree;

    bool m_readPhase = true;
    bool m_headerChecked = false;  // within the current operation
    bool m_changed = false;
    bool m_inTransaction = false;
    std::optional<LockClock::duration> m_lockLimit;  // of the header lock; none: no limit
    bool m_prepared = false;      // phase 1 announced a shadow area that phase 2 has not applied
    bool m_announced = false;     // the commit under way has passed its commit point
    ErrorCode m_unsettled = kOk;  // see unsettledCommit()
    ErrorCode m_refusal = kOk;    // set when the store may no longer be used
    std::set<std::uint64_t> m_lockedBytes;  // row and table bytes this program holds
    Bytes m_pageBuffer;                     // the bytes of the page being read

    // Read-phase view of an interrupted commit: pages are read from their shadow copies.
    std::vector<ShadowCopy> m_shadowCopies;                       // in the order they were written
    std::unordered_map<std::uint32_t, std::uint32_t> m_shadowOf;  // own offset -> copy
};

// Runs one step of an operation and turns internal errors into error numbers.
template <typename F>
inline ErrorCode Store::guarded(F&& body) {
    if (m_refusal != kOk) return m_refusal;
    try {
        body();
        return kOk;
    } catch (const InternalError&) {
        m_refusal = kInvalidDataFile;
        return kInvalidDataFile;
    } catch (const WriteFailure& failure) {
        m_refusal = failure.error;
        return failure.error;
    } catch (const LockFailure& failure) {
        return failure.error;
    } catch (const std::bad_alloc&) {
        m_refusal = kInvalidDataFile;
        return kInsufficientMemory;
    }
}

// Holds the writer's lock while commit phase 2 or a recovery writes, when only those lock
// the header (deny write); does nothing otherwise or when the lock is held already.
class Store::CommitLock {
public:
    explicit CommitLock(Store& store);
    ~CommitLock();
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

private:
    Store& m_store;
    bool m_taken = false;
};

}  // namespace vtx
