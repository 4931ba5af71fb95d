// The table handle's whole-table operations (empty, the rebuilds, pack, dynamic indexes,
// removing the table) and its driver commands; like every operation, each one runs through
// run().
#include <string>
#include <utility>
#include <vector>

#include "storage/driver_run.h"
#include "storage/table_catalog.h"
#include "text/ascii.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

// Read and write, deny write: how the rebuilds open a closed table.
constexpr std::uint8_t kReadWriteDenyWrite = 0x22;

// The answer to "REGISTER". Only a runtime that loads drivers by name uses it; this one is
// linked in, so any fixed number serves.
constexpr int kRegistrationHandle = 1;

constexpr std::string_view kFullBuild = "FULLBUILD";
constexpr std::string_view kTransactionControlFile = "TCF=";
constexpr std::string_view kFollowingTable = "PNM=";

}  // namespace

// Restores the closed table's flags afterwards: the open and close here are no statements
// of the program's.
template <typename Work>
ErrorCode TableHandle::withTableOpen(Work&& work) {
    if (m_state->flags.has(StateFlag::Open)) return work();
    const StateFlags flags = m_state->flags;
    const std::uint8_t accessMode = m_state->accessMode;
    ErrorCode error = openWork(kReadWriteDenyWrite);
    if (error == kOk) error = work();
    if (m_state->store) {
        ErrorCode closed = closeWork();
        const ErrorCode ended = m_state->store->store->endOperation();
        if (closed == kOk) closed = ended;
        if (error == kOk) error = closed;
    }
    release();
    m_state->flags = flags;
    m_state->accessMode = accessMode;
    return error;
}

// --- Maintenance -----------------------------------------------------------------------

ErrorCode TableHandle::empty() {
    return run(Operation::Empty, [&] {
        State& state = *m_state;
        const ErrorCode error = Table::empty(state.table);
        if (!state.table) {
            state.flags = state.flags.without(StateFlag::Open);  // run() releases the rest
            return error;
        }
        state.sequence = std::make_unique<Sequence>(*state.store->store, *state.table);
        return error;
    });
}

ErrorCode TableHandle::rebuildKeys() {
    return run(Operation::RebuildKeys,
               [&] { return withTableOpen([&] { return m_state->table->rebuildKeys(); }); });
}

ErrorCode TableHandle::pack() {
    return run(Operation::Pack, [&] {
        return withTableOpen([&] {
            if (const ErrorCode error = m_state->table->rebuildKeys(); error != kOk) return error;
            Store& store = *m_state->store->store;
            if (const ErrorCode error = store.endOperation(); error != kOk) return error;
            return store.truncateToEndOfData();
        });
    });
}

ErrorCode TableHandle::rebuildKey(std::uint8_t key) {
    return run(
        Operation::RebuildKey,
        [&] { return withTableOpen([&] { return m_state->table->rebuildKey(key); }); }, key);
}

ErrorCode TableHandle::buildDynamicIndex(std::uint8_t key, std::string_view components,
                                         RowFilter filter) {
    const Operation operation =
        filter ? Operation::BuildFilteredDynamicIndex : Operation::BuildDynamicIndex;
    return run(
        operation,
        [&] { return m_state->table->buildDynamicIndex(key, components, std::move(filter)); }, key);
}

ErrorCode TableHandle::removeTable() {
    return run(Operation::RemoveTable, [&] { return removeTableWork(); });
}

// Drops the table whatever its stored definition, then deletes the file when no table is
// left in it and no other table of this program holds its store.
ErrorCode TableHandle::removeTableWork() {
    TableName name;
    if (const ErrorCode error = parseName(name); error != kOk) return error;
    StoreOpening opening{
        .access = Access::ReadWrite, .sharing = Sharing::DenyNone, .create = false, .options = {}};
    opening.options.ownerPassword = m_ownerPassword;
    std::shared_ptr<OpenStore> open;
    if (const ErrorCode error = m_registry.stores().acquire(name, std::move(opening), open);
        error != kOk)
        return error;
    Store& store = *open->store;
    ErrorCode error = Table::drop(store, name.table);
    const ErrorCode ended = store.endOperation();
    if (error != kOk) return error;
    if (ended != kOk) return ended;

    std::vector<StoredTable> tables;
    error = listTables(store, tables);
    const ErrorCode listed = store.endOperation();
    if (error != kOk) return error;
    if (listed != kOk) return listed;
    if (!tables.empty() || open.use_count() > 1) return kOk;
    const std::string path = open->path;
    open.reset();  // closes the file
    return m_registry.stores().removeFile(path);
}

// --- Driver commands -------------------------------------------------------------------

ErrorCode TableHandle::sendCommand(std::string_view command, std::string& answer) {
    return run(Operation::SendCommand, [&] {
        answer.clear();
        if (command == "REGISTER") {
            answer = std::to_string(kRegistrationHandle);
            return kOk;
        }
        if (const std::size_t at = command.find(kTransactionControlFile);
            at != std::string_view::npos) {
            m_registry.setTransactionControlFile(
                std::string(command.substr(at + kTransactionControlFile.size())));
            return kOk;
        }
        if (txt::sameIgnoringCase(command.substr(0, kFullBuild.size()), kFullBuild)) {
            answer = fullBuildCommand(command.substr(kFullBuild.size()));
            return kOk;
        }
        if (const std::size_t at = command.find(kFollowingTable); at != std::string_view::npos)
            return followingTableName(command.substr(at + kFollowingTable.size()), answer);
        return kOk;
    });
}

// Answers the setting before; "=" followed by "ON" in any case turns it on, anything else
// after "=" off.
std::string TableHandle::fullBuildCommand(std::string_view rest) {
    State& state = *m_state;
    std::string before = state.fullBuild ? "ON" : "OFF";
    if (rest.starts_with('=')) {
        state.fullBuild = txt::sameIgnoringCase(rest.substr(1, 2), "ON");
        if (state.table) state.table->setFullBuild(state.fullBuild);
    }
    return before;
}

// The name of the table that follows `after` in name order in this table's file; empty
// when none does or the table is closed.
ErrorCode TableHandle::followingTableName(std::string_view after, std::string& out) {
    if (!m_state->flags.has(StateFlag::Open)) return kOk;
    std::vector<StoredTable> tables;
    if (const ErrorCode error = listTables(*m_state->store->store, tables); error != kOk)
        return error;
    const std::string key = txt::asciiUpper(after);
    for (const StoredTable& table : tables) {
        if (table.name > key) {
            out = table.name;
            break;
        }
    }
    return kOk;
}

}  // namespace vtx
