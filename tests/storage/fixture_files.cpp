// How each fixture is made: records or table rows written through a store on the in-memory
// disk, then the file cut at its end of data (as vtxtool pack leaves it) and its bytes taken.
#include "tests/storage/fixture_files.h"

#include <memory>

#include "storage/descriptors.h"
#include "storage/store.h"
#include "storage/table.h"
#include "tests/support/declaration_builders.h"
#include "tests/support/fault_file_io.h"

namespace vtx::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kPath = "FIXTURE.VTX";

// The filler byte that filler_overwritten.vtx clears: page 0, the leaf, lies at 512 and its
// records end at page offset 84.
constexpr std::size_t kOverwrittenFiller = 512 + 94;

// The file's bytes once the store has cut it at its end of data and closed.
Bytes closedFile(MemoryDisk& disk, std::unique_ptr<Store>& store) {
    if (store->truncateToEndOfData() != kOk) return {};
    store.reset();
    return disk.contents(kPath);
}

Bytes threeRecords() {
    MemoryDisk disk;
    std::unique_ptr<FileIo> file;
    std::unique_ptr<Store> store;
    if (disk.open({.path = kPath, .create = true}, file) != 0 ||
        Store::open(std::move(file), {}, store) != kOk || store->beginWrite() != kOk) {
        return {};
    }
    const std::string table("\0\0\0\1", 4);
    const bool inserted = store->insert(table + "alpha", "first record") == kOk &&
                          store->insert(table + "beta", "second record") == kOk &&
                          store->insert(table + "gamma", "third record") == kOk;
    if (!inserted || store->endOperation() != kOk) return {};
    return closedFile(disk, store);
}

Bytes fillerOverwritten() {
    Bytes bytes = threeRecords();
    if (bytes.size() > kOverwrittenFiller) bytes[kOverwrittenFiller] = 0x00;
    return bytes;
}

Declaration accountsDeclaration() {
    Declaration d;
    d.fields = {field("RECORD", 0, 0, kGroupType, 48), field("SERVICE", 1, 0, kStringType, 20),
                field("LOGIN", 1, 20, kStringType, 20), field("COUNT", 1, 40, kLongType, 4),
                field("PRICE", 1, 44, static_cast<std::uint8_t>(FieldType::PackedDecimal), 4)};
    d.fields.back().decimalPlaces = 2;
    d.memos = {memo("NOTES", 1000)};
    d.keys = {key("KEYSERVICE", kKeyNoCase, {{0, false}, {1, false}})};
    return d;
}

std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// SERVICE, LOGIN, COUNT (little-endian) and PRICE (packed decimal bytes), then NOTES.
Row accountRow(const std::string& service, const std::string& login, std::int32_t count,
               const std::string& price, const std::string& notes) {
    Row row;
    row.image = padded(service, 20) + padded(login, 20);
    for (int i = 0; i < 4; ++i)
        row.image += static_cast<char>((count >> (8 * i)) & 0xFF);
    row.image += price;
    row.memos = {padded(notes, 1000)};
    return row;
}

Bytes twoAccounts() {
    MemoryDisk disk;
    std::unique_ptr<FileIo> file;
    std::unique_ptr<Store> store;
    TableDescriptors descriptors;
    std::unique_ptr<Table> table;
    if (buildDescriptors(accountsDeclaration(), descriptors) != kOk ||
        disk.open({.path = kPath, .create = true}, file) != 0 ||
        Store::open(std::move(file), {}, store) != kOk ||
        Table::create(*store, "ACCOUNTS", descriptors) != kOk || store->endOperation() != kOk ||
        Table::open(*store, "ACCOUNTS", descriptors, table) != kOk) {
        return {};
    }
    const Row rows[] = {
        accountRow("Mail", "ann", 3, std::string("\x00\x12\x50\x00", 4),
                   "first line\nsecond \"quoted\""),
        accountRow("Bank", "bob", -1, std::string("\x10\x00\x99\x00", 4), ""),
    };
    for (const Row& row : rows) {
        std::uint32_t record = 0;
        if (table->add(row, record) != kOk) return {};
    }
    if (store->endOperation() != kOk) return {};
    table.reset();
    return closedFile(disk, store);
}

}  // namespace

std::vector<FixtureFile> makeFixtureFiles() {
    return {
        {"three_records.vtx", threeRecords()},
        {"filler_overwritten.vtx", fillerOverwritten()},
        {"two_accounts.vtx", twoAccounts()},
    };
}

}  // namespace vtx::test
