// Our table layer behind EntryDb, driven as the program drives it: the entry in a record
// buffer (fields and memos padded with spaces), adds in one write operation, walks and gets
// through a sequence, each read operation ended by endOperation().
#include <filesystem>
#include <memory>
#include <string>

#include "bench/entry_buffer.h"
#include "bench/entry_db.h"
#include "bench/vtx_store.h"
#include "storage/descriptors.h"
#include "storage/positioning.h"
#include "storage/table.h"
#include "vtx/declaration.h"

namespace vtx::bench {

namespace {

constexpr std::string_view kTableName = "PASSWORDS";

Declaration passwordsDeclaration() {
    Declaration declaration;
    FieldDeclaration record;
    record.name = "RECORD";
    record.level = 0;
    record.typeCode = static_cast<std::uint8_t>(FieldType::Group);
    declaration.fields.push_back(record);
    for (const Column& column : kEntryFields) {
        FieldDeclaration field;
        field.name = column.name;
        field.offset = declaration.fields[0].elementSize;
        field.typeCode = static_cast<std::uint8_t>(FieldType::FixedString);
        field.elementSize = column.size;
        declaration.fields.push_back(field);
        declaration.fields[0].elementSize += column.size;
    }
    for (const Column& column : kEntryMemos) {
        MemoDeclaration memo;
        memo.name = column.name;
        memo.size = column.size;
        declaration.memos.push_back(memo);
    }
    for (const EntryKey& entryKey : kEntryKeys) {
        KeyDeclaration key;
        key.name = entryKey.name;
        key.flags = entryKey.flags;
        for (const std::uint16_t field : entryKey.fields)
            key.components.push_back({field, false});
        declaration.keys.push_back(key);
    }
    return declaration;
}

class VtxEntryDb final : public EntryDb {
public:
    explicit VtxEntryDb(const std::string& path)
        : m_path(path), m_store(openStoreFile(path, true)) {
        TableDescriptors descriptors;
        require(buildDescriptors(passwordsDeclaration(), descriptors), "buildDescriptors");
        ErrorCode opened = Table::open(*m_store, kTableName, descriptors, m_table);
        if (opened == kFileNotFound) {
            require(Table::create(*m_store, kTableName, descriptors), "create table");
            require(m_store->endOperation(), "commit");
            opened = Table::open(*m_store, kTableName, descriptors, m_table);
        }
        require(opened, "open table");
        require(m_store->endOperation(), "endOperation");
        m_sequence = std::make_unique<Sequence>(*m_store, *m_table);
    }

    void addAllCommitted(std::span<const PasswordEntry> entries) override {
        require(m_store->beginWrite(), "beginWrite");
        std::uint32_t record = 0;
        for (const PasswordEntry& entry : entries) {
            fillBuffer(entry, m_buffer);
            require(m_table->add(m_buffer, record), "add");
        }
        require(m_store->endOperation(), "commit");
    }

    std::size_t walkInKeyOrder(std::size_t key) override {
        m_sequence->startOfKey(static_cast<std::uint8_t>(key));
        std::size_t count = 0;
        ErrorCode read;
        while ((read = m_sequence->next(m_buffer)) == kOk)
            ++count;
        if (read != kRecordNotAvailable) require(read, "next");
        require(m_store->endOperation(), "endOperation");
        return count;
    }

    bool getByService(const PasswordEntry& entry) override {
        fillImage(entry, m_buffer.image);
        const ErrorCode read = m_sequence->getByKey(kServiceKey, m_buffer);
        if (read != kRecordNotFound) require(read, "getByKey");
        require(m_store->endOperation(), "endOperation");
        return read == kOk;
    }

    std::uint64_t bytesOnDisk() override { return std::filesystem::file_size(m_path); }

private:
    std::string m_path;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<Sequence> m_sequence;  // on m_store and m_table
    Row m_buffer;
};

}  // namespace

std::unique_ptr<EntryDb> openVtxEntryDb(const std::string& path) {
    return std::make_unique<VtxEntryDb>(path);
}

}  // namespace vtx::bench
