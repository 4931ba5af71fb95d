// The counting Env's files: each call passed on to the system's file, counted and timed.
#include "bench/counting_env.h"

#include <chrono>
#include <functional>
#include <utility>

namespace vtx::bench {

namespace {

// Adds the call's time to seconds.
template <typename Call>
int timed(double& seconds, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    const int result = call();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

class CountingFile final : public FileIo {
public:
    CountingFile(std::unique_ptr<FileIo> file, SystemCalls& counted)
        : m_file(std::move(file)), m_counted(counted) {}

    int read(std::uint64_t offset, std::span<std::uint8_t> buffer,
             std::size_t& bytesRead) override {
        ++m_counted.reads;
        const int result =
            timed(m_counted.seconds, [&] { return m_file->read(offset, buffer, bytesRead); });
        m_counted.bytesRead += static_cast<double>(bytesRead);
        return result;
    }
    int write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        ++m_counted.writes;
        return timed(m_counted.seconds, [&] { return m_file->write(offset, data); });
    }
    int truncate(std::uint64_t length) override { return m_file->truncate(length); }
    int flush() override {
        ++m_counted.flushes;
        return timed(m_counted.flushSeconds, [&] { return m_file->flush(); });
    }
    int size(std::uint64_t& length) override { return m_file->size(length); }
    int lock(std::uint64_t offset, std::uint64_t length) override {
        ++m_counted.locks;
        return timed(m_counted.seconds, [&] { return m_file->lock(offset, length); });
    }
    int unlock(std::uint64_t offset, std::uint64_t length) override {
        ++m_counted.locks;
        return timed(m_counted.seconds, [&] { return m_file->unlock(offset, length); });
    }

private:
    std::unique_ptr<FileIo> m_file;
    SystemCalls& m_counted;
};

// Every field of the two, combined by op.
template <typename Op>
SystemCalls combine(const SystemCalls& a, const SystemCalls& b, Op op) {
    return {.opens = op(a.opens, b.opens),
            .reads = op(a.reads, b.reads),
            .bytesRead = op(a.bytesRead, b.bytesRead),
            .writes = op(a.writes, b.writes),
            .locks = op(a.locks, b.locks),
            .seconds = op(a.seconds, b.seconds),
            .flushes = op(a.flushes, b.flushes),
            .flushSeconds = op(a.flushSeconds, b.flushSeconds)};
}

}  // namespace

SystemCalls SystemCalls::operator+(const SystemCalls& more) const {
    return combine(*this, more, std::plus<>());
}

SystemCalls SystemCalls::operator-(const SystemCalls& before) const {
    return combine(*this, before, std::minus<>());
}

SystemCalls SystemCalls::operator/(double units) const {
    return combine(*this, {}, [units](double value, double) { return value / units; });
}

int CountingEnv::openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) {
    ++m_counted.opens;
    std::unique_ptr<FileIo> opened;
    const int result =
        timed(m_counted.seconds, [&] { return ForwardingEnv::openFile(request, opened); });
    if (result == 0) file = std::make_unique<CountingFile>(std::move(opened), m_counted);
    return result;
}

}  // namespace vtx::bench
