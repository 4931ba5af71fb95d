// The table handle's operations: each one runs through run(), which keeps the order of
// first use, state check, work, end of the store's operation, flags and freeing.
#include "vtx/driver.h"

#include <tuple>
#include <utility>

#include "storage/driver_run.h"
#include "storage/table_state.h"
#include "text/ascii.h"

namespace vtx {
namespace {

// The low two bits choose the access, and the mask drops the rest, which sharingOf() reads in
// part. Both 2 and 3 mean read and write: mode 42h gives 2 here and 4 there, so read and write
// with nothing denied.
Access accessOf(std::uint8_t accessMode) {
    switch (accessMode & 0x03) {
        case 0:
            return Access::ReadOnly;
        case 1:
            return Access::WriteOnly;
        default:
            return Access::ReadWrite;
    }
}

// Bits 4 to 6 choose the sharing, so mode 12h gives 1, deny all. Values 5 to 7 fall in with 4, and
// bit 7 is masked off.
Sharing sharingOf(std::uint8_t accessMode) {
    switch ((accessMode >> 4) & 0x07) {
        case 0:
            return Sharing::Compatibility;
        case 1:
            return Sharing::DenyAll;
        case 2:
            return Sharing::DenyWrite;
        case 3:
            return Sharing::DenyRead;
        default:
            return Sharing::DenyNone;
    }
}

// A row the table no longer holds is no row to write or remove.
ErrorCode unavailableWhenGone(ErrorCode error) {
    // Every other code, kOk included, passes through unchanged, so callers can wrap a final result
    // in this without testing it first.
    return error == kRecordNotFound ? kRecordNotAvailable : error;
}

}  // namespace

// A constructor has no error code to return, so the declaration is not checked here; firstUse()
// builds the descriptors and reports what is wrong with them.
TableHandle::TableHandle(const Declaration& declaration, StoreRegistry& registry,
                         std::filesystem::path currentDirectory)
    : m_declaration(declaration),
      m_registry(registry),
      m_currentDirectory(std::move(currentDirectory)),
      m_fileName(txt::trimmedRight(declaration.fileName)),
      m_ownerPassword(txt::trimmedRight(declaration.ownerPassword)) {}

TableHandle::~TableHandle() {
    // On a handle without state flags() is empty, so both tests fail and m_state is not
    // dereferenced. Within a transaction the state goes to leave() and the return skips close().
    if (flags().has(StateFlag::Transaction)) {
        // A handle going away has no caller to tell; a refused unlock leaves the store
        // refusing later operations, which is what the next user sees.
        std::ignore = releaseHeldRow();
        m_registry.stores().transaction().leave(*m_state);
        return;
    }
    // The result of this close is dropped. A caller who must know whether the commit succeeded has
    // to call close() before the handle goes away.
    if (flags().has(StateFlag::Open)) std::ignore = close();
}

StateFlags TableHandle::flags() const {
    return m_state ? m_state->flags : StateFlags{};
}

// Only a dynamic index needs B, which is set while the table holds the index built.
ErrorCode TableHandle::checkRules(Operation operation, std::optional<std::uint8_t> key,
                                  bool& quiet) const {
    const State& state = *m_state;
    StateFlags flags = state.flags;
    KeyKind kind = KeyKind::Declared;
    // False both for no key and for a number past the last one; the check further down tells the
    // two apart. With three keys, 0 to 2 are known and 3 is not.
    const bool known = key && *key < state.descriptors.keys.size();
    if (known && state.descriptors.keys[*key].isDynamic()) {
        kind = KeyKind::Dynamic;
        // Without an open table the index counts as not built. The bit is worked out afresh in a
        // local copy, so the flags kept in the state do not change.
        const bool built = state.table && state.table->dynamicIndexBuilt(*key);
        flags = built ? flags | StateFlag::Built : flags.without(StateFlag::Built);
    }
    // The state check comes before the key check, so a bad key number on a handle in the wrong
    // state reports the state's error. On either error `quiet` keeps the value it came in with.
    if (const ErrorCode error = checkState(operation, flags, kind); error != kOk) return error;
    if (key && !known) return kUnableToAccessIndex;
    quiet = conflictsQuietly(operation, flags);
    return kOk;
}

// Tells whether memos are wanted and uses the request up: after a request for no memos the first
// call returns false and the next one true. Calling it twice for one read would therefore lose the
// request.
bool TableHandle::takeMemoRequest() {
    return !std::exchange(m_state->noMemoRequested, false);
}

ErrorCode TableHandle::firstUse() {
    if (m_state) return kOk;
    // The state is built aside and moved into m_state last. When the declaration is refused, the
    // handle stays unused and the next call builds again and reports the error again.
    auto state = std::make_unique<State>();
    if (const ErrorCode error = buildDescriptors(m_declaration, state->descriptors); error != kOk)
        return error;
    // The buffer takes the shape of a row, one image of the record length and one entry per memo,
    // because puts compare it whole with the stored row.
    m_buffer.image.resize(state->descriptors.recordLength);
    m_buffer.memos.resize(state->descriptors.memos.size());
    m_state = std::move(state);
    return kOk;
}

ErrorCode TableHandle::parseName(TableName& out) const {
    return parseTableName(m_fileName, m_currentDirectory, out);
}

void TableHandle::release() {
    // The reverse of the order in openWork(): the sequence was made from the store and the table,
    // and the table was opened on the store, so each goes before what it uses. Resetting the store
    // gives up this handle's share; other holders keep theirs.
    m_state->sequence.reset();
    m_state->table.reset();
    m_state->store.reset();
}

// --- Opening, creating and closing -----------------------------------------------------

ErrorCode TableHandle::open(std::uint8_t accessMode) {
    return run(Operation::Open, [&] { return openWork(accessMode); });
}

ErrorCode TableHandle::openWork(std::uint8_t accessMode) {
    State& state = *m_state;
    // The steps build on each other: name, store, table, sequence. None undoes an earlier one on
    // failure, so a table that does not open leaves state.store set when this work returns.
    if (const ErrorCode error = parseName(state.tableName); error != kOk) return error;
    const Access access = accessOf(accessMode);
    StoreOpening opening{
        .access = access, .sharing = sharingOf(accessMode), .create = false, .options = {}};
    opening.options.readOnly = access == Access::ReadOnly;
    opening.options.ownerPassword = m_ownerPassword;
    if (const ErrorCode error =
            m_registry.stores().acquire(state.tableName, std::move(opening), state.store);
        error != kOk)
        return error;
    Store& store = *state.store->store;
    if (const ErrorCode error =
            Table::open(store, state.tableName.table, state.descriptors, state.table);
        error != kOk)
        return error;
    // The table object is new with each opening, so the setting is kept in the state and handed
    // over again here.
    state.table->setFullBuild(state.fullBuild);
    state.sequence = std::make_unique<Sequence>(store, *state.table);
    state.accessMode = accessMode;
    // Open refuses O, so W and X still set are a failed open's.
    const StateFlags accessBits = StateFlag::Write | StateFlag::Exclusive;
    // Or-ing can add bits but not clear them. Without the removal, a failed open for writing
    // followed by a read-only one would leave W set.
    state.flags = state.flags.without(accessBits) | accessFlags(accessMode);
    // These describe the previous opening's last read. Left over, rowRead would make bytes()
    // report one row's length, and readWithoutMemos would make a put keep the stored memos.
    state.rowRead = false;
    state.noMemoRequested = false;
    state.readWithoutMemos = false;
    return kOk;
}

ErrorCode TableHandle::close() {
    return run(Operation::Close, [&] { return closeWork(); });
}

// Commits, then cuts the file at its end of data when no other table uses the store; run()
// ends the operation once more (the cut checked the header) and releases the store.
ErrorCode TableHandle::closeWork() {
    // A reference, not a copy of the shared pointer: a copy would raise the use count and the test
    // for the last user below would fail.
    OpenStore& open = *m_state->store;
    ErrorCode error = releaseHeldRow();
    if (error == kOk && m_state->flags.has(StateFlag::Locked))
        error = m_state->tableLock().release();
    // Runs even when a lock could not be released, so the operation is ended either way; the
    // earlier error is the one returned.
    const ErrorCode ended = open.store->endOperation();
    if (error == kOk) error = ended;
    // With two handles on one store, the first to close sees a count of 2 and leaves the file's
    // length alone; the second sees 1 and may cut it.
    const bool lastUser = m_state->store.use_count() == 1;
    if (error == kOk && lastUser && open.access != Access::ReadOnly)
        error = open.store->truncateToEndOfData();
    return error;
}

ErrorCode TableHandle::create() {
    return run(Operation::Create, [&] { return createWork(); });
}

ErrorCode TableHandle::createWork() {
    // Tested before the store is acquired, so a declaration without the attribute does not reach
    // the file.
    if ((m_declaration.attributes & kAttributeCreate) == 0) return kNoCreateAttribute;
    TableName name;
    if (const ErrorCode error = parseName(name); error != kOk) return error;
    StoreOpening opening{
        .access = Access::ReadWrite, .sharing = Sharing::DenyAll, .create = true, .options = {}};
    opening.options.ownerPassword = m_ownerPassword;
    // Name and store are locals, not members of the state, so creating does not leave the table
    // open in this handle. Its share of the store ends on return, after endOperation().
    std::shared_ptr<OpenStore> open;
    if (const ErrorCode error = m_registry.stores().acquire(name, std::move(opening), open);
        error != kOk)
        return error;
    const ErrorCode error = Table::create(*open->store, name.table, m_state->descriptors);
    // The operation is ended after a failed create too, and the create's own error takes
    // precedence.
    const ErrorCode ended = open->store->endOperation();
    return error != kOk ? error : ended;
}

// --- Writing rows ----------------------------------------------------------------------

ErrorCode TableHandle::add() {
    return run(Operation::Add, [&] {
        // The held row is given up before anything is added; if that fails, no row is written.
        if (const ErrorCode error = releaseHeldRow(); error != kOk) return error;
        std::uint32_t record = 0;
        const ErrorCode error = m_state->table->add(m_buffer, record);
        // The new row becomes the current one, so a put() or removeRow() that follows acts on it.
        if (error == kOk) m_state->sequence->makeCurrent(record, m_buffer);
        return error;
    });
}

ErrorCode TableHandle::put() {
    return run(Operation::Put, [&] {
        const std::optional<std::uint32_t> record = m_state->sequence->currentRecord();
        if (!record) return kRecordNotAvailable;
        // After a read without memos the buffer does not hold the row's memos, and writing it
        // whole would replace the stored ones.
        return putWork(*record, !m_state->readWithoutMemos);
    });
}

// The stored memos stay only when this very row was read without them. A failure leaves
// no current row.
ErrorCode TableHandle::putAtRecordNumber(std::uint32_t record) {
    return run(Operation::PutAtRecordNumber, [&] {
        Sequence& sequence = *m_state->sequence;
        // If row 7 was read without memos, a put at 7 keeps its stored memos, while a put at 9
        // writes the buffer's. With no current row the comparison is false and memos are written.
        const bool readWithoutMemos =
            m_state->readWithoutMemos && sequence.currentRecord() == record;
        const ErrorCode error = putWork(record, !readWithoutMemos);
        if (error != kOk) sequence.clearCurrent();
        return error;
    });
}

// The watch of this row ends with the put, whatever its outcome. The file is held for
// writing before the row is read, so that no other program changes it in between.
ErrorCode TableHandle::putWork(std::uint32_t record, bool withMemos) {
    // Done before the first step that can fail, so that the early returns below end the watch as
    // well.
    const bool watched = m_state->watch.endFor(record);
    Store& store = *m_state->store->store;
    if (const ErrorCode error = store.beginWrite(); error != kOk) return error;
    bool locked = false;
    if (const ErrorCode error = m_state->hold.lockToChange(store, record, kAccessDenied, locked);
        error != kOk)
        return error;
    const ErrorCode error = putLockedRow(record, withMemos, watched);
    // Reached whether or not the put succeeded, so a failed write does not skip the unlocking.
    // `locked` carries what lockToChange() reported.
    const ErrorCode unlocked = m_state->hold.unlockChanged(store, record, locked);
    return error != kOk ? error : unlocked;
}

// A watched row another program changed since it was read gives 89 and writes nothing. A
// buffer equal to the stored row writes nothing; without memos the stored ones stay.
ErrorCode TableHandle::putLockedRow(std::uint32_t record, bool withMemos, bool watched) {
    Row stored;
    // Memos are read when something below compares them: the buffer in a put with memos, or the
    // watched row, which is compared whole.
    if (const ErrorCode error = m_state->table->read(record, stored, withMemos || watched);
        error != kOk)
        return unavailableWhenGone(error);
    if (watched && stored != m_state->watch.row()) return kRecordChangedByAnotherStation;
    ErrorCode error = kOk;
    // Without memos just the images are compared, since differing memos are no reason to write
    // when the stored ones stay.
    if (withMemos ? stored != m_buffer : stored.image != m_buffer.image)
        error = m_state->table->write(record, m_buffer, withMemos);
    // Also done when nothing had to be written: an unchanged row still becomes current.
    if (error == kOk) m_state->sequence->makeCurrent(record, m_buffer);
    return unavailableWhenGone(error);
}

ErrorCode TableHandle::removeRow() {
    return run(Operation::RemoveRow, [&] {
        const std::optional<std::uint32_t> record = m_state->sequence->currentRecord();
        if (!record) return kRecordNotAvailable;
        Store& store = *m_state->store->store;
        ErrorCode error = store.beginWrite();
        bool locked = false;
        if (error == kOk)
            error = m_state->hold.lockToChange(store, *record, kRecordNotAvailable, locked);
        // Covers both a refused write and a refused lock; past this point the row must go through
        // unlockChanged().
        if (error != kOk) return error;
        error = m_state->table->remove(*record);
        // With no current row left, a second removeRow() or a put() gives kRecordNotAvailable
        // until another row becomes current.
        if (error == kOk) m_state->sequence->clearCurrent();
        const ErrorCode unlocked = m_state->hold.unlockChanged(store, *record, locked);
        return error != kOk ? unavailableWhenGone(error) : unlocked;
    });
}

// --- Start forms -----------------------------------------------------------------------

ErrorCode TableHandle::startOfTable() {
    // The start forms set a position in the sequence and leave the buffer unfilled; next() or
    // previous() then fetches a row.
    return run(Operation::StartOfTable, [&] {
        m_state->sequence->startOfTable();
        return kOk;
    });
}

ErrorCode TableHandle::startAtRecordNumber(std::int32_t record) {
    return run(Operation::StartAtRecordNumber, [&] {
        m_state->sequence->startAtRecord(record);
        return kOk;
    });
}

// The key number goes to run() as well as to the sequence, so that it can be checked before the
// work. The key value comes from the buffer, whose key fields the caller fills in first.
ErrorCode TableHandle::startAtKeyValueThenRecordOrder(std::uint8_t key) {
    return run(
        Operation::StartAtKeyValueThenRecordOrder,
        [&] {
            m_state->sequence->startAtKeyValueThenRecordOrder(key, m_buffer);
            return kOk;
        },
        key);
}

ErrorCode TableHandle::startOfKey(std::uint8_t key) {
    return run(
        Operation::StartOfKey,
        [&] {
            m_state->sequence->startOfKey(key);
            return kOk;
        },
        key);
}

ErrorCode TableHandle::startAtKeyValue(std::uint8_t key) {
    return run(
        Operation::StartAtKeyValue,
        [&] {
            m_state->sequence->startAtKeyValue(key, m_buffer);
            return kOk;
        },
        key);
}

ErrorCode TableHandle::startAtKeyValueAndRecordNumber(std::uint8_t key, std::uint32_t record) {
    return run(
        Operation::StartAtKeyValueAndRecordNumber,
        [&] {
            m_state->sequence->startAtKeyValueAndRecord(key, m_buffer, record);
            return kOk;
        },
        key);
}

ErrorCode TableHandle::startAtRecordNumberInKey(std::uint8_t key, std::int32_t record) {
    return run(
        Operation::StartAtRecordNumberInKey,
        [&] {
            m_state->sequence->startAtRecordInKey(key, record);
            return kOk;
        },
        key);
}

// Unlike the starts by number or key value, this one can fail in the work itself, so the
// sequence's result is passed on. The same holds for startAtKeyPosition().
ErrorCode TableHandle::startAtRecordPosition(std::string_view position) {
    return run(Operation::StartAtRecordPosition,
               [&] { return m_state->sequence->startAtRecordPosition(position); });
}

ErrorCode TableHandle::startAtKeyPosition(std::uint8_t key, std::string_view position) {
    return run(
        Operation::StartAtKeyPosition,
        [&] { return m_state->sequence->startAtKeyPosition(key, position); }, key);
}

// --- Reads -----------------------------------------------------------------------------

ErrorCode TableHandle::next() {
    // The reads differ in the step they hand to readRow(), which supplies the row to fill and says
    // whether memos are wanted.
    return run(Operation::Next, [&] {
        return readRow(
            [&](Row& row, bool withMemos) { return m_state->sequence->next(row, withMemos); });
    });
}

ErrorCode TableHandle::previous() {
    return run(Operation::Previous, [&] {
        return readRow(
            [&](Row& row, bool withMemos) { return m_state->sequence->previous(row, withMemos); });
    });
}

ErrorCode TableHandle::getByKey(std::uint8_t key) {
    return run(
        Operation::GetByKey,
        [&] {
            return readRow([&](Row& row, bool withMemos) {
                return m_state->sequence->getByKey(key, row, withMemos);
            });
        },
        key);
}

ErrorCode TableHandle::getByRecordNumber(std::uint32_t record) {
    return run(Operation::GetByRecordNumber, [&] {
        return readRow([&](Row& row, bool withMemos) {
            return m_state->sequence->getByRecordNumber(record, row, withMemos);
        });
    });
}

// --- Numbers and names -----------------------------------------------------------------

ErrorCode TableHandle::recordNumber(std::uint32_t& record) {
    return run(Operation::RecordNumber, [&] {
        const std::optional<std::uint32_t> current = m_state->sequence->currentRecord();
        // On this path `record` is left as the caller had it.
        if (!current) return kRecordNotAvailable;
        record = *current;
        return kOk;
    });
}

ErrorCode TableHandle::rowCount(std::uint32_t& count) {
    return run(Operation::RowCount, [&] { return m_state->table->rowCount(count); });
}

ErrorCode TableHandle::bytes(std::uint64_t& count) {
    return run(Operation::ByteCount, [&] {
        // Held in 64 bits so that the product below is too: 400,000 rows of 15,104 bytes make
        // 6,041,600,000, more than 32 bits hold.
        const std::uint64_t recordLength = m_state->descriptors.recordLength;
        // The answer depends on whether a row has been read: with 50 rows of 120 bytes it is 6,000
        // before and 120 after. Memos are not counted in either case.
        if (m_state->rowRead) {
            count = recordLength;
            return kOk;
        }
        std::uint32_t rows = 0;
        const ErrorCode error = m_state->table->rowCount(rows);
        if (error == kOk) count = rows * recordLength;
        return error;
    });
}

ErrorCode TableHandle::name(std::string& out) {
    return run(Operation::Name, [&] {
        // The parsed name is used while the table is open; otherwise the caller gets the declared
        // name without its trailing blanks.
        out = m_state->flags.has(StateFlag::Open) ? reportedName(m_state->tableName) : m_fileName;
        return kOk;
    });
}

}  // namespace vtx
