// A table handle's per-table state (vtx/driver.h), from the handle's first use until an
// operation frees it. It owns what an open table needs: the open store, the table and its
// sequence, and the collaborators that keep the held row, the watched row, the table lock and
// the table's part in the program's transaction.
//
// Invariants:
//   1. store, table and sequence are set exactly while flags has O.
//   2. A state whose flags have T is a member of the registry's transaction: no operation
//      frees it (the rules refuse them with T), and the handle leaves the transaction before
//      it goes.
#pragma once

#include <cstdint>
#include <memory>

#include "storage/descriptors.h"
#include "storage/driver_state.h"
#include "storage/open_stores.h"
#include "storage/positioning.h"
#include "storage/row_hold.h"
#include "storage/row_watch.h"
#include "storage/table.h"
#include "storage/table_lock.h"
#include "storage/transaction.h"
#include "vtx/driver.h"

namespace vtx {

struct TableHandle::State final : TransactionMember {
    TableDescriptors descriptors;
    StateFlags flags;
    std::uint8_t accessMode = 0;
    TableName tableName;  // of the last open
    std::shared_ptr<OpenStore> store;
    std::unique_ptr<Table> table;
    std::unique_ptr<Sequence> sequence;
    bool rowRead = false;  // a row has been read since the table was opened
    bool fullBuild = false;
    bool noMemoRequested = false;   // for the next read
    bool readWithoutMemos = false;  // the current row
    RowHold hold;
    RowWatch watch;

    // The open table's lock against other programs.
    TableLock tableLock() { return TableLock(*store->store, table->number()); }

    // The transaction ended, for every table in it.
    void transactionEnded() override { flags = flags.without(StateFlag::Transaction); }
};

}  // namespace vtx
