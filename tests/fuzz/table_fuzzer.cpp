// Fuzz target: arbitrary bytes as one of the program's data files, opened through the table
// handle with the program's own declarations, plain and enciphered. Reading every row in
// record order and in each key's order both ways (memos included), direct reads, saved
// positions, end tests, a round of changes (add, put, remove), a key rebuild and the table
// check must end without a crash, a hang or undefined behaviour; damage only makes
// operations fail. No loop here counts its own steps: each walk ends because the store ends
// it, so a damaged tree that leads a walk round shows as a time-out.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/table_catalog.h"
#include "tests/fuzz/program_files.h"
#include "tests/support/memory_disk_env.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

// Opened denying others, so that the rebuild (which needs exclusive access) runs too.
constexpr std::uint8_t kReadWriteDenyAll = 0x12;

// On a damaged file any answer but a crash or a hang is right: the operations run for what they
// do to the file and the handle, whatever they answer.
void anyAnswer(ErrorCode) {}

void walk(TableHandle& table, ErrorCode (TableHandle::*step)()) {
    while ((table.*step)() == kOk) {
    }
}

void walkBothWays(TableHandle& table, ErrorCode (TableHandle::*start)()) {
    for (const auto step : {&TableHandle::next, &TableHandle::previous}) {
        if ((table.*start)() == kOk) walk(table, step);
    }
}

// Saved positions of the first row, and the reads and starts that take them back.
void positions(TableHandle& table, std::uint8_t key) {
    std::string position;
    if (table.startOfKey(key) != kOk || table.next() != kOk) return;
    if (table.recordPosition(position) == kOk) {
        anyAnswer(table.regetByRecordPosition(position));
        if (table.startAtRecordPosition(position) == kOk) walk(table, &TableHandle::next);
    }
    if (table.keyPosition(key, position) == kOk) {
        anyAnswer(table.regetByKeyPosition(key, position));
        if (table.startAtKeyPosition(key, position) == kOk) walk(table, &TableHandle::previous);
    }
}

void readEverything(TableHandle& table, std::size_t keyCount) {
    std::uint32_t count = 0;
    anyAnswer(table.rowCount(count));
    walkBothWays(table, &TableHandle::startOfTable);
    for (std::size_t k = 0; k < keyCount; ++k) {
        const auto key = static_cast<std::uint8_t>(k);
        anyAnswer(table.keyEntryCount(key, count));
        if (table.startOfKey(key) == kOk) walk(table, &TableHandle::next);
        if (table.startOfKey(key) == kOk) walk(table, &TableHandle::previous);
        anyAnswer(table.getByKey(key));
        if (table.startAtKeyValue(key) == kOk) walk(table, &TableHandle::next);
        positions(table, key);
    }
    bool end = false;
    if (table.startOfTable() == kOk) {
        anyAnswer(table.atEnd(end));
        anyAnswer(table.atStart(end));
        anyAnswer(table.skip(3));
        anyAnswer(table.next());
    }
}

// The record buffer filled from the input, cycling through its bytes.
void fillFrom(Row& row, std::string_view input) {
    if (input.empty()) return;
    for (std::size_t i = 0; i < row.image.size(); ++i)
        row.image[i] = input[i % input.size()];
    for (std::string& memo : row.memos)
        memo.replace(0, std::min(memo.size(), input.size()), input.substr(0, memo.size()));
}

void changeRound(TableHandle& table, std::string_view input) {
    fillFrom(table.buffer(), input);
    if (table.add() == kOk) {
        table.buffer().image.front() ^= 0x20;
        anyAnswer(table.put());
        anyAnswer(table.removeRow());
    }
    if (table.startOfTable() == kOk && table.next() == kOk) {
        fillFrom(table.buffer(), input.substr(input.size() / 2));
        anyAnswer(table.put());
        anyAnswer(table.removeRow());
    }
    anyAnswer(table.rebuildKeys());
}

// The table check over the file as the handle left it.
void checkTables(test::MemoryDisk& disk, const Declaration& declaration) {
    std::unique_ptr<FileIo> file;
    if (disk.open({.path = fuzz::dataFilePath(declaration)}, file) != 0) return;
    StoreOptions options;
    options.ownerPassword = declaration.ownerPassword;
    std::unique_ptr<Store> store;
    if (Store::open(std::move(file), options, store) != kOk) return;
    std::vector<std::string> problems;
    anyAnswer(verifyTables(*store, problems));
}

void fuzzOneFile(const fuzz::ProgramFile& program, std::string_view input) {
    test::MemoryDisk disk;
    disk.setContents(fuzz::dataFilePath(program.declaration),
                     {reinterpret_cast<const std::uint8_t*>(input.data()),
                      reinterpret_cast<const std::uint8_t*>(input.data()) + input.size()});
    {
        test::MemoryDiskEnv env(disk);
        StoreRegistry registry(env);
        TableHandle table(program.declaration, registry, fuzz::kProgramDirectory);
        if (table.open(kReadWriteDenyAll) != kOk) return;
        const std::size_t keyCount = program.declaration.keys.size();
        readEverything(table, keyCount);
        changeRound(table, input);
        readEverything(table, keyCount);
        anyAnswer(table.close());
    }
    checkTables(disk, program.declaration);
}

}  // namespace
}  // namespace vtx

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<vtx::fuzz::ProgramFile> programs = vtx::fuzz::programFiles();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const vtx::fuzz::ProgramFile& program : programs)
        vtx::fuzzOneFile(program, input);
    return 0;
}
