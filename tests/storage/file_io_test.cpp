// FileIo: the contract that the POSIX file and the in-memory disk both keep (whole reads and
// writes, end of file, truncation, locks between handles, sharing modes), the faults of the
// in-memory disk, and the translation of errno values into the store's error numbers.
#include "vtx/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <latch>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "tests/support/fault_file_io.h"
#include "tests/support/temp_dir.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::MemoryDisk;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Runs one parameterised suite against both openPosixFile and MemoryDisk, so that what is tested
// on the memory disk holds for real files in the same respects. Smaller suites then cover what
// only one of them has: the reserved sharing bytes and racing opens of the POSIX file, and the
// planned faults of the memory disk. Calls report 0 or an errno value, and a handle's locks and
// sharing claim last until its FileIo is destroyed, so the scope of each unique_ptr is part of a
// test. Fault plans count writes and flushes from the moment they are set, which is why preparing
// writes come before setFaultPlan.
constexpr std::uint64_t kLockRegion = std::uint64_t{1} << 31;  // where the format's locks start

Bytes pattern(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The buffer is cut to the bytes actually read, so a read that meets the end of the file shows as
// a shorter vector and one wholly past it as an empty vector.
Bytes readAt(FileIo& file, std::uint64_t offset, std::size_t length) {
    Bytes buffer(length);
    std::size_t bytesRead = 0;
    EXPECT_EQ(file.read(offset, buffer, bytesRead), 0);
    buffer.resize(bytesRead);
    return buffer;
}

std::uint64_t sizeOf(FileIo& file) {
    std::uint64_t length = 0;
    EXPECT_EQ(file.size(length), 0);
    return length;
}

// Creation is on by default here. A test that needs a missing file to stay missing must clear
// create or build its own OpenRequest.
OpenRequest request(const std::string& path, Access access = Access::ReadWrite,
                    Sharing sharing = Sharing::DenyNone) {
    return OpenRequest{.path = path, .access = access, .sharing = sharing, .create = true};
}

// ---- The contract, on both implementations ----

enum class Backend { Posix, Memory };

// PrintToStringParamName uses this text for the test names, so it may hold only characters that
// are valid there.
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Posix ? "Posix" : "Memory");
}

// Runs each test once per backend. GoogleTest builds a new fixture for each run, so the directory,
// the memory disk and the path start fresh, and the same path string serves both backends.
class FileIoContract : public testing::TestWithParam<Backend> {
protected:
    int tryOpen(const OpenRequest& request, std::unique_ptr<FileIo>& file) {
        return GetParam() == Backend::Posix ? openPosixFile(request, file)
                                            : m_disk.open(request, file);
    }
    // The handle dies on return, so even a successful open leaves no claim behind and only the
    // result matters to the caller.
    int tryOpen(Access access, Sharing sharing) {
        std::unique_ptr<FileIo> file;
        return tryOpen(request(m_path, access, sharing), file);
    }
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a handle.
    std::unique_ptr<FileIo> open(Access access = Access::ReadWrite,
                                 Sharing sharing = Sharing::DenyNone) {
        std::unique_ptr<FileIo> file;
        EXPECT_EQ(tryOpen(request(m_path, access, sharing), file), 0);
        return file;
    }

    int rename(const std::string& from, const std::string& to) {
        return GetParam() == Backend::Posix ? renamePosixFile(from, to) : m_disk.rename(from, to);
    }

    TempDir m_dir;
    MemoryDisk m_disk;
    // Built from m_dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_path = m_dir.file("DATA.VTX");
};

INSTANTIATE_TEST_SUITE_P(Backends, FileIoContract, testing::Values(Backend::Posix, Backend::Memory),
                         testing::PrintToStringParamName());

// A rename moves the bytes to the new name and never replaces an existing file.
TEST_P(FileIoContract, RenameMovesTheFileButReplacesNone) {
    const Bytes block = pattern(64, 3);
    // The temporary handle closes at the end of this statement, so no handle is open on the file
    // when it is renamed.
    ASSERT_EQ(open()->write(0, block), 0);
    const std::string moved = m_dir.file("MOVED.VTX");
    EXPECT_EQ(rename(m_dir.file("MISSING.VTX"), moved), ENOENT);
    ASSERT_EQ(rename(m_path, moved), 0);

    std::unique_ptr<FileIo> file;
    // With create off, the probe of the old name cannot itself bring the file back.
    EXPECT_EQ(tryOpen(OpenRequest{.path = m_path, .create = false}, file), ENOENT);
    ASSERT_EQ(tryOpen(request(moved), file), 0);
    EXPECT_EQ(readAt(*file, 0, 64), block);
    file.reset();

    open().reset();  // a new, empty file under the old name
    // The source is empty and the target holds the block, so a rename that replaced the target
    // would lose the bytes read back below.
    EXPECT_EQ(rename(m_path, moved), EEXIST);
    ASSERT_EQ(tryOpen(request(moved), file), 0);
    EXPECT_EQ(readAt(*file, 0, 64), block);
}

TEST_P(FileIoContract, ReadsStopOnlyAtTheEndOfTheFile) {
    auto file = open();
    const Bytes block = pattern(256, 1);
    ASSERT_EQ(file->write(0, block), 0);

    EXPECT_EQ(readAt(*file, 0, 256), block);
    // The request runs from 200 to 300 but the file ends at 256: 56 bytes come back, and the short
    // read still counts as success.
    EXPECT_EQ(readAt(*file, 200, 100), Bytes(block.begin() + 200, block.end()));
    EXPECT_TRUE(readAt(*file, 1000, 64).empty());

    // A write past the end extends the file; the gap reads as zeros.
    ASSERT_EQ(file->write(512, pattern(64, 7)), 0);
    // The new end is 512 + 64 = 576.
    EXPECT_EQ(sizeOf(*file), 576u);
    EXPECT_EQ(readAt(*file, 256, 256), Bytes(256, 0));
    EXPECT_EQ(readAt(*file, 512, 64), pattern(64, 7));
}

TEST_P(FileIoContract, TruncateCutsAndExtends) {
    auto file = open();
    ASSERT_EQ(file->write(0, pattern(512, 1)), 0);

    ASSERT_EQ(file->truncate(256), 0);
    EXPECT_EQ(sizeOf(*file), 256u);
    EXPECT_EQ(readAt(*file, 0, 512), pattern(256, 1));

    // Bytes 256 to 511 held the pattern before the cut. Growing the file again must show zeros
    // there, not the old contents.
    ASSERT_EQ(file->truncate(1024), 0);
    EXPECT_EQ(sizeOf(*file), 1024u);
    EXPECT_EQ(readAt(*file, 256, 768), Bytes(768, 0));
}

TEST_P(FileIoContract, OpensAnExistingFileOrCreatesOnlyWhenAsked) {
    std::unique_ptr<FileIo> file;
    OpenRequest missing = request(m_path);
    missing.create = false;
    EXPECT_EQ(tryOpen(missing, file), ENOENT);
    // A refused open leaves the caller's pointer null.
    EXPECT_EQ(file, nullptr);

    ASSERT_EQ(tryOpen(request(m_path), file), 0);
    EXPECT_EQ(sizeOf(*file), 0u);
    ASSERT_EQ(file->write(0, pattern(64, 1)), 0);
    ASSERT_EQ(file->flush(), 0);
    file.reset();

    ASSERT_EQ(tryOpen(missing, file), 0);
    EXPECT_EQ(readAt(*file, 0, 64), pattern(64, 1));
}

TEST_P(FileIoContract, AccessIsEnforced) {
    ASSERT_EQ(open()->write(0, pattern(64, 1)), 0);

    auto reader = open(Access::ReadOnly);
    EXPECT_EQ(readAt(*reader, 0, 64), pattern(64, 1));
    // Both changing calls fail with EBADF, as for a POSIX descriptor opened for reading, and the
    // file keeps its bytes.
    EXPECT_EQ(reader->write(0, pattern(64, 9)), EBADF);
    EXPECT_EQ(reader->truncate(0), EBADF);
    // A reader takes exclusive locks too (the header's reader slots).
    EXPECT_EQ(reader->lock(kLockRegion, 1), 0);

    auto writer = open(Access::WriteOnly);
    Bytes buffer(64);
    std::size_t bytesRead = 0;
    EXPECT_EQ(writer->read(0, buffer, bytesRead), EBADF);
    EXPECT_EQ(writer->write(0, pattern(64, 2)), 0);
    // The reader was opened before this write and sees it without a flush or a new open.
    EXPECT_EQ(readAt(*reader, 0, 64), pattern(64, 2));
}

TEST_P(FileIoContract, LocksOfTwoHandlesExcludeEachOther) {
    auto first = open();
    auto second = open();
    const std::uint64_t at = kLockRegion;

    ASSERT_EQ(first->lock(at, 10), 0);
    // The first handle holds at to at + 9. A range that meets it inside is refused, and so is one
    // that shares only its last byte, while at + 10 is the first free byte.
    EXPECT_EQ(second->lock(at + 5, 1), EAGAIN);
    EXPECT_EQ(second->lock(at + 9, 4), EAGAIN);
    EXPECT_EQ(second->lock(at + 10, 1), 0);
    EXPECT_EQ(first->lock(at + 10, 1), EAGAIN);
    EXPECT_EQ(first->lock(at, 10), 0) << "a handle's own locks never refuse it";

    // Unlocking part of a range keeps the rest.
    ASSERT_EQ(first->unlock(at, 5), 0);
    // After the partial unlock the first handle holds at + 5 to at + 9, so at + 2 is free and at +
    // 7 is still taken.
    EXPECT_EQ(second->lock(at + 2, 1), 0);
    EXPECT_EQ(second->lock(at + 7, 1), EAGAIN);

    // Locks lie far beyond the data; the top of the format's lock range works as well.
    EXPECT_EQ(first->lock((std::uint64_t{1} << 32) + 1000, 100), 0);
    // Offset 1099 is the last byte of the 100 locked from 1000 on.
    EXPECT_EQ(second->lock((std::uint64_t{1} << 32) + 1099, 1), EAGAIN);
    // A lock past the end of the data must not make the file longer.
    EXPECT_EQ(sizeOf(*first), 0u);

    // Closing a handle releases its locks.
    first.reset();
    EXPECT_EQ(second->lock(at + 7, 1), 0);
    EXPECT_EQ(second->lock((std::uint64_t{1} << 32) + 1099, 1), 0);
}

TEST_P(FileIoContract, SharingModesRefuseConflictingOpens) {
    // A row holds one handle open and tries a second. The conflict is tested both ways: the held
    // sharing mode may forbid the new access, as in "deny write + writer", or the new sharing mode
    // may forbid the access already held, as in "writer + deny write".
    struct Case {
        const char* what;
        Access heldAccess;
        Sharing heldSharing;
        Access access;
        Sharing sharing;
        int expected;
    };
    using enum Access;
    using enum Sharing;
    const Case cases[] = {
        {"deny none + deny none", ReadWrite, DenyNone, ReadWrite, DenyNone, 0},
        {"compatibility is deny none", ReadWrite, Compatibility, ReadWrite, DenyNone, 0},
        {"deny write + writer", ReadWrite, DenyWrite, ReadWrite, DenyNone, EACCES},
        {"deny write + write only", ReadOnly, DenyWrite, WriteOnly, DenyNone, EACCES},
        {"deny write + reader", ReadWrite, DenyWrite, ReadOnly, DenyNone, 0},
        {"two readers denying write", ReadOnly, DenyWrite, ReadOnly, DenyWrite, 0},
        {"writer + deny write", ReadWrite, DenyNone, ReadOnly, DenyWrite, EACCES},
        {"deny all + reader", ReadOnly, DenyAll, ReadOnly, DenyNone, EACCES},
        {"deny all + write only", ReadOnly, DenyAll, WriteOnly, DenyNone, EACCES},
        {"reader + deny all", ReadOnly, DenyNone, ReadWrite, DenyAll, EACCES},
        {"reader + deny read", ReadOnly, DenyNone, WriteOnly, DenyRead, EACCES},
        {"deny read + write only", WriteOnly, DenyRead, WriteOnly, DenyNone, 0},
        {"deny read + reader", WriteOnly, DenyRead, ReadOnly, DenyNone, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This handle must live through the attempt below. It closes at the end of the pass, so no
        // row's claim reaches the next.
        auto held = open(c.heldAccess, c.heldSharing);
        EXPECT_EQ(tryOpen(c.access, c.sharing), c.expected);
    }
}

TEST_P(FileIoContract, ARefusedOpenLeavesNothingBehindAndClosingEndsSharing) {
    auto reader = open(Access::ReadOnly);
    // The attempt fails because a reader is already there. Had it left its claim to deny reading
    // behind, the read-only open that follows would be refused.
    ASSERT_EQ(tryOpen(Access::ReadWrite, Sharing::DenyRead), EACCES);
    EXPECT_EQ(tryOpen(Access::ReadOnly, Sharing::DenyNone), 0);
    EXPECT_EQ(tryOpen(Access::ReadWrite, Sharing::DenyNone), 0);

    auto exclusive = open(Access::ReadOnly, Sharing::DenyWrite);
    // The earlier reader is still open but denies nothing, so this refusal comes from the
    // exclusive handle alone, and the same open succeeds once that is closed.
    EXPECT_EQ(tryOpen(Access::ReadWrite, Sharing::DenyNone), EACCES);
    exclusive.reset();
    EXPECT_EQ(tryOpen(Access::ReadWrite, Sharing::DenyNone), 0);
}

// ---- The POSIX file alone ----

TEST(PosixFile, LocksMayNotReachTheSharingBytes) {
    TempDir dir;
    std::unique_ptr<FileIo> file;
    ASSERT_EQ(openPosixFile(request(dir.file("DATA.VTX")), file), 0);
    const std::uint64_t sharingBytes = (std::uint64_t{1} << 32) + (std::uint64_t{1} << 20);

    // The last byte below the sharing bytes may still be locked.
    EXPECT_EQ(file->lock(sharingBytes - 1, 1), 0);
    EXPECT_EQ(file->lock(sharingBytes, 1), EINVAL);
    // A range from 0 with this length just takes in the first sharing byte. The limit thus applies
    // to a range's end, not only to its start, and to unlocking as well.
    EXPECT_EQ(file->unlock(0, sharingBytes + 1), EINVAL);
    // An empty range is refused; to fcntl a length of 0 would mean everything from the offset on.
    EXPECT_EQ(file->lock(0, 0), EINVAL);
}

// Two opens that race: the later one must see the earlier, and the guard must keep them from
// both giving up.
TEST(PosixFile, OfTwoRacingConflictingOpensExactlyOneSucceeds) {
    TempDir dir;
    const std::string path = dir.file("DATA.VTX");
    std::unique_ptr<FileIo> file;
    // The file is made beforehand, so the rounds race over sharing only and not over creation.
    ASSERT_EQ(openPosixFile(request(path), file), 0);
    file.reset();

    for (int round = 0; round < 1000; ++round) {
        // Both handles live until the end of the round. If the winner closed early, the later open
        // could succeed as well and the round would prove nothing.
        std::unique_ptr<FileIo> denier, writer;
        int denierResult = -1;
        // The latch waits for both threads and then lets them go together, which brings the two
        // opens as close as possible.
        std::latch start(2);
        std::thread other([&] {
            start.arrive_and_wait();
            denierResult =
                openPosixFile(request(path, Access::ReadOnly, Sharing::DenyWrite), denier);
        });
        start.arrive_and_wait();
        const int writerResult = openPosixFile(request(path), writer);
        // The join must come before denierResult is read, since the other thread writes it without
        // any lock.
        other.join();
        // A smallest result of 0 and a largest of EACCES together mean one success and one
        // refusal, whichever thread won.
        ASSERT_EQ(std::min(denierResult, writerResult), 0) << "round " << round;
        ASSERT_EQ(std::max(denierResult, writerResult), EACCES) << "round " << round;
    }
}

// ---- The memory disk's faults ----

class MemoryDiskFaults : public testing::Test {
protected:
    std::unique_ptr<FileIo> open(const std::string& path) {
        std::unique_ptr<FileIo> file;
        EXPECT_EQ(m_disk.open(request(path), file), 0);
        return file;
    }

    MemoryDisk m_disk;
};

TEST_F(MemoryDiskFaults, AFailedWriteWritesNothingAndCountsAcrossHandles) {
    auto first = open("A");
    auto second = open("A");
    const std::uint64_t writesBefore = m_disk.writeCount();
    // The count belongs to the disk, not to a handle: the write through first is number 1, and the
    // one through second is number 2 and fails.
    m_disk.setFaultPlan({.failWrite = 2});

    ASSERT_EQ(first->write(0, pattern(64, 1)), 0);
    EXPECT_EQ(second->write(64, pattern(64, 2)), EIO);
    // The refused write began at 64, so the file also keeps its old length.
    EXPECT_EQ(m_disk.contents("A"), pattern(64, 1));
    EXPECT_EQ(first->write(64, pattern(64, 3)), 0) << "only the planned write fails";
    // The failed write is counted too: three attempts, two of them successful.
    EXPECT_EQ(m_disk.writeCount() - writesBefore, 3u);
}

TEST_F(MemoryDiskFaults, AShortWriteKeepsOnlyItsFirstBytes) {
    auto file = open("A");
    m_disk.setFaultPlan({.shortWrite = 1, .shortWriteBytes = 10});

    // Ten of the 64 bytes reach the file although the call reports an error, so a caller must
    // expect partial data after ENOSPC.
    EXPECT_EQ(file->write(0, pattern(64, 1)), ENOSPC);
    EXPECT_EQ(m_disk.contents("A"), pattern(10, 1));
    EXPECT_EQ(file->write(0, pattern(64, 1)), 0);
    EXPECT_EQ(m_disk.contents("A"), pattern(64, 1));
}

TEST_F(MemoryDiskFaults, PowerLossDropsExactlyTheUnflushedBytes) {
    auto a = open("A");
    auto b = open("B");
    ASSERT_EQ(a->write(0, pattern(64, 1)), 0);
    ASSERT_EQ(a->flush(), 0);
    ASSERT_EQ(b->write(0, pattern(64, 2)), 0);  // a flush of A leaves B unflushed
    ASSERT_EQ(a->lock(kLockRegion, 1), 0);

    // The two writes made above do not count. The overwrite at 0 is number 1 and the write at 64
    // is number 2, which cuts the power.
    m_disk.setFaultPlan({.powerLossAfterWrite = 2});
    ASSERT_EQ(a->write(0, pattern(64, 5)), 0);
    EXPECT_EQ(a->write(64, pattern(64, 6)), 0) << "the planned write itself completes";
    EXPECT_TRUE(m_disk.poweredOff());
    // A returns to its flushed image: the overwrite with 5 and the extension to 128 bytes are both
    // gone. B was never flushed, so it is empty.
    EXPECT_EQ(m_disk.contents("A"), pattern(64, 1));
    EXPECT_EQ(m_disk.contents("B"), Bytes{});
    EXPECT_TRUE(m_disk.exists("B")) << "creating a file is durable";

    Bytes buffer(64);
    std::size_t bytesRead = 0;
    std::uint64_t length = 0;
    std::unique_ptr<FileIo> file;
    // Without power, each operation on an old handle fails with EIO, and so does a new open.
    EXPECT_EQ(a->read(0, buffer, bytesRead), EIO);
    EXPECT_EQ(b->write(0, buffer), EIO);
    EXPECT_EQ(a->flush(), EIO);
    EXPECT_EQ(a->truncate(0), EIO);
    EXPECT_EQ(b->size(length), EIO);
    EXPECT_EQ(b->lock(0, 1), EIO);
    EXPECT_EQ(a->unlock(kLockRegion, 1), EIO);
    EXPECT_EQ(m_disk.open(request("A"), file), EIO);

    m_disk.restart();
    EXPECT_FALSE(m_disk.poweredOff());
    auto reopened = open("A");
    // Of the 128 bytes asked for, only the 64 flushed ones exist.
    EXPECT_EQ(readAt(*reopened, 0, 128), pattern(64, 1));
    EXPECT_EQ(reopened->lock(kLockRegion, 1), 0) << "locks die with the power";
    EXPECT_EQ(a->read(0, buffer, bytesRead), EIO) << "handles from before stay dead";
    EXPECT_EQ(reopened->write(64, pattern(64, 6)), 0);
}

TEST_F(MemoryDiskFaults, PowerLossAfterAFlushKeepsWhatItFlushed) {
    auto file = open("A");
    m_disk.setFaultPlan({.powerLossAfterFlush = 2});
    ASSERT_EQ(file->write(0, pattern(64, 1)), 0);
    ASSERT_EQ(file->flush(), 0);
    // The values continue at 65 where the first write ended with 64, so both writes together equal
    // pattern(128, 1).
    ASSERT_EQ(file->write(64, pattern(64, 65)), 0);
    EXPECT_EQ(file->flush(), 0) << "the planned flush itself completes";
    EXPECT_TRUE(m_disk.poweredOff());
    EXPECT_EQ(m_disk.contents("A"), pattern(128, 1));
}

// A harsh power loss after four unflushed changes to two files: a write across two sector
// boundaries, a truncation, a write within one sector of another file, and a write over the
// first one's last sector. Each seed keeps, drops or tears each of them, in order, and says
// which, file by file; over many seeds every outcome occurs, and a seed repeats its outcome.
TEST_F(MemoryDiskFaults, AHarshPowerLossKeepsDropsOrTearsEachUnflushedChange) {
    // One planned change and the values of kept that are valid for it. For a write, kept is the
    // number of leading bytes that survive; for a truncation it is 0 for dropped or 1 for done.
    struct Made {
        std::string path;
        std::uint64_t offset;
        Bytes bytes;  // empty: a truncation to offset
        std::set<std::uint64_t> allowedKept;
    };
    // The first write covers 256 to 1279 and crosses the boundaries at 512 and 1024, so a tear
    // leaves 256 or 768 bytes. The other two writes stay within one sector and can only be kept
    // whole or dropped.
    const std::vector<Made> made = {
        {"A", 256, pattern(1024, 100), {0, 256, 768, 1024}},
        {"A", 1408, {}, {0, 1}},
        {"B", 0, pattern(512, 7), {0, 512}},
        {"A", 1024, pattern(64, 200), {0, 64}},
    };
    // Makes the same four changes on a new disk under the given plan. The 1536 bytes of A are
    // flushed before the plan is set, so they survive any outcome. The truncation is no write,
    // which makes the last change write number 3, the one that cuts the power.
    const auto cut = [&](const test::FaultPlan& plan) {
        MemoryDisk disk;
        std::unique_ptr<FileIo> a;
        std::unique_ptr<FileIo> b;
        EXPECT_EQ(disk.open(request("A"), a), 0);
        EXPECT_EQ(disk.open(request("B"), b), 0);
        EXPECT_EQ(a->write(0, pattern(1536, 1)), 0);
        EXPECT_EQ(a->flush(), 0);
        disk.setFaultPlan(plan);
        for (const Made& change : made) {
            FileIo& file = change.path == "A" ? *a : *b;
            EXPECT_EQ(change.bytes.empty() ? file.truncate(change.offset)
                                           : file.write(change.offset, change.bytes),
                      0);
        }
        EXPECT_TRUE(disk.poweredOff());
        return disk;
    };

    // The report lists the changes file by file, so the expected list is brought into that order.
    // The sort must be stable to keep the three changes of A in the order they were made.
    std::vector<Made> reported = made;
    std::stable_sort(reported.begin(), reported.end(),
                     [](const Made& a, const Made& b) { return a.path < b.path; });
    std::set<std::pair<std::size_t, std::uint64_t>> seen;  // (change, bytes kept)
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const test::FaultPlan plan{
            .powerLossAfterWrite = 3, .harshPowerLoss = true, .harshSeed = seed};
        MemoryDisk disk = cut(plan);
        const std::vector<test::UnflushedChange> report = disk.lastPowerLoss();
        ASSERT_EQ(report.size(), made.size()) << test::describe(report);
        // The model starts from what was durable before the changes: the flushed bytes of A, and B
        // created but empty.
        std::map<std::string, Bytes> expected = {{"A", pattern(1536, 1)}, {"B", {}}};
        for (std::size_t i = 0; i < reported.size(); ++i) {
            const Made& change = reported[i];
            const std::uint64_t kept = report[i].kept;
            EXPECT_TRUE(change.allowedKept.contains(kept)) << test::describe(report);
            seen.insert({i, kept});
            // Later changes build on what earlier ones left in the same image, so the order of the
            // loop matters.
            Bytes& image = expected[change.path];
            if (change.bytes.empty()) {
                if (kept != 0) image.resize(change.offset);
                continue;
            }
            if (kept == 0) continue;
            // The image may grow but never shrinks here. B goes from 0 to 512 bytes when its write
            // is kept, while a write inside A leaves the length alone.
            image.resize(std::max<std::size_t>(image.size(), change.offset + kept));
            // A torn write keeps its front: with 256 bytes kept, the first change alters only
            // bytes 256 to 511 of A.
            std::copy_n(change.bytes.begin(), kept, image.begin() + change.offset);
        }
        EXPECT_EQ(disk.contents("A"), expected["A"]) << test::describe(report);
        EXPECT_EQ(disk.contents("B"), expected["B"]) << test::describe(report);
        EXPECT_EQ(disk.durableContents("A"), expected["A"]) << "what stayed is on the disk";
        EXPECT_EQ(cut(plan).contents("A"), expected["A"]) << "the seed repeats its power loss";
    }
    // The allowed outcomes add up to 4 + 2 + 2 + 2 = 10. Since each pair seen was checked against
    // its allowed set, equal counts mean that none is missing.
    std::size_t outcomes = 0;
    for (const Made& change : made)
        outcomes += change.allowedKept.size();
    EXPECT_EQ(seen.size(), outcomes) << "every change was dropped, kept and torn by some seed";

    MemoryDisk gentle = cut({.powerLossAfterWrite = 3});
    EXPECT_EQ(gentle.contents("A"), pattern(1536, 1)) << "by default every change is dropped";
    EXPECT_EQ(gentle.contents("B"), Bytes{});
    for (const test::UnflushedChange& change : gentle.lastPowerLoss())
        EXPECT_EQ(change.kept, 0u);
}

TEST_F(MemoryDiskFaults, ANonDurableFlushKeepsNothing) {
    std::unique_ptr<FileIo> file;
    OpenRequest fast = request("A");
    // Such a flush still reports success but makes nothing durable, so the written bytes are
    // missing from durableContents.
    fast.durableFlush = false;
    ASSERT_EQ(m_disk.open(fast, file), 0);
    ASSERT_EQ(file->write(0, pattern(64, 1)), 0);
    ASSERT_EQ(file->flush(), 0);
    EXPECT_EQ(m_disk.durableContents("A"), Bytes{});
}

// The crash-test idiom: count a workload's writes, then replay it with the power cut after
// each of them in turn.
TEST_F(MemoryDiskFaults, CountersLetACrashTestCutThePowerAfterEveryWrite) {
    // Results of the writes and the flush are ignored on purpose: once the power is cut the
    // remaining calls fail, and the workload just runs to its end.
    const auto workload = [](MemoryDisk& disk) {
        std::unique_ptr<FileIo> file;
        if (disk.open(request("A"), file) != 0) return;
        for (std::uint8_t block = 0; block < 3; ++block)
            file->write(block * 64, pattern(64, block));
        file->flush();
        // This fourth write comes after the only flush, so it is never durable.
        file->write(192, pattern(64, 3));
    };
    workload(m_disk);
    const std::uint64_t writes = m_disk.writeCount();
    ASSERT_EQ(writes, 4u);
    EXPECT_EQ(m_disk.flushCount(), 1u);

    for (std::uint64_t cut = 1; cut <= writes; ++cut) {
        SCOPED_TRACE(cut);
        // A new disk for each cut gives the same sequence of writes from an empty start, so write
        // number cut is the same one as in the counting run.
        MemoryDisk disk;
        disk.setFaultPlan({.powerLossAfterWrite = cut});
        workload(disk);
        ASSERT_TRUE(disk.poweredOff());
        disk.restart();
        // Cuts 1 to 3 fall before the flush and leave an empty file. Cut 4 falls after it, so the
        // three flushed blocks remain, 3 * 64 = 192 bytes, and the last block is lost.
        EXPECT_EQ(disk.contents("A").size(), cut <= 3 ? 0u : 192u);
    }
}

// ---- Error numbers ----

TEST(ErrorFromErrno, MapsOperatingSystemErrors) {
    struct Case {
        int osError;
        ErrorCode expected;
    };
    // EAGAIN, which a lock returns when another handle is in the way, becomes kAccessDenied just
    // like a refused open. EIO becomes a write fault whatever call failed, since only the number
    // is passed in. EBADF and EINVAL show the fallback, kOsUnknown.
    const Case cases[] = {
        {0, kOk},
        {ENOENT, kFileNotFound},
        {ENOTDIR, kPathNotFound},
        {EMFILE, kTooManyOpenFiles},
        {ENFILE, kTooManyOpenFiles},
        {EACCES, kAccessDenied},
        {EPERM, kAccessDenied},
        {EROFS, kAccessDenied},
        {EAGAIN, kAccessDenied},
        {ENOMEM, kInsufficientMemory},
        {ENOSPC, kOsDiskFull},
        {EDQUOT, kOsDiskFull},
        {EIO, kOsWriteFault},
        {EBADF, kOsUnknown},
        {EINVAL, kOsUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorFromErrno(c.osError), c.expected) << c.osError;
}

}  // namespace
}  // namespace vtx
