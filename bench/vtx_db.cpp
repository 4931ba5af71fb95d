// Our store behind BenchDb: each insert or find is one operation, ended by endOperation(),
// as the table layer drives it; a scan is one operation.
#include <filesystem>
#include <optional>
#include <string>

#include "bench/bench_db.h"
#include "bench/vtx_store.h"

namespace vtx::bench {

namespace {

class VtxDb final : public BenchDb {
public:
    VtxDb(const std::string& path, bool durableFlush)
        : m_path(path), m_store(openStoreFile(path, durableFlush)) {}

    void insertCommitted(const BenchRecord& record) override {
        require(m_store->beginWrite(), "beginWrite");
        require(m_store->insert(record.key, record.data), "insert");
        require(m_store->endOperation(), "commit");
    }

    void insertAllCommitted(std::span<const BenchRecord> records) override {
        require(m_store->beginWrite(), "beginWrite");
        for (const BenchRecord& record : records)
            require(m_store->insert(record.key, record.data), "insert");
        require(m_store->endOperation(), "commit");
    }

    std::size_t scanInOrder() override {
        std::size_t count = 0;
        std::string lastKey;
        std::optional<Record> record;
        for (;;) {
            require(m_store->next(lastKey, record), "next");
            if (!record) break;
            lastKey = record->key();
            ++count;
        }
        require(m_store->endOperation(), "endOperation");
        return count;
    }

    bool find(std::string_view key) override {
        std::optional<Record> record;
        require(m_store->find(key, record), "find");
        require(m_store->endOperation(), "endOperation");
        return record.has_value();
    }

    std::uint64_t bytesOnDisk() override { return std::filesystem::file_size(m_path); }

private:
    std::string m_path;
    std::unique_ptr<Store> m_store;
};

}  // namespace

std::unique_ptr<BenchDb> openVtxDb(const std::string& path, bool durableFlush) {
    return std::make_unique<VtxDb>(path, durableFlush);
}

}  // namespace vtx::bench
