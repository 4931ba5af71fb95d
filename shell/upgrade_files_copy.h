// UpgradeCopy: the file work of upgrading a password file of the previous layout.
//
// The source ("Travo_P" through OldPasswords) is opened read and write, denying all sharing,
// for the whole upgrade, so that no other program opens or changes it meanwhile; it is only
// read. The target ("Travo_N" through NewPasswords) is made afresh and held the same way.
// Records are copied in record order, the six fields and both memos as they are: the second
// memo's text of up to 1,000 characters fits the new 5,000 unchanged.
//
// replace() puts the copy in the source's place, and only when the reading ended at the
// source's end (33) with every record added and the two row counts equal:
//
//   1. the target's changes are committed;
//   2. the source gets a second name, the backup "TRAVO_P.BAK" (a hard link; an older backup
//      of that name, in any case, is removed first);
//   3. the target is renamed over the source's name in one step (rename(2) replaces it).
//
// Until step 3 the password file is the previous one, from it on the complete new one, so a
// process killed at any moment leaves a password file the program can use: the previous one
// makes the next start offer the upgrade again, and a target left behind is made afresh then.
// Without replace() (cancelled, failed, or destroyed with its procedure) both files are
// closed, the source is left as it was and the partial target is removed.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/data_files.h"

namespace app {

class UpgradeCopy {
public:
    enum class Step { Copied, End, ReadFailed, AddFailed };

    explicit UpgradeCopy(rt::ThreadContext& context);
    UpgradeCopy(const UpgradeCopy&) = delete;
    UpgradeCopy& operator=(const UpgradeCopy&) = delete;
    ~UpgradeCopy();

    // Opens the source and makes the target; false when either fails (error() says why).
    bool start();
    // The source's size when started: its row count times the record length.
    std::uint64_t sourceBytes() const noexcept { return m_sourceBytes; }
    std::uint64_t bytesRead() const noexcept { return m_bytesRead; }

    // Reads the source's next record and adds it to the target. After End it reads no more.
    Step copyNext();
    // Puts the target in the source's place as above; false when it did not (error() says
    // why, 0 when the row counts differ).
    bool replace();
    // The backup's path, once replace() has succeeded.
    const std::filesystem::path& backup() const noexcept { return m_backup; }

    // The error of the step that failed.
    vtx::ErrorCode error() const noexcept { return m_error; }

private:
    bool failed(vtx::ErrorCode error);
    // The file a declared name reaches: the existing one whatever its case, else the name as
    // the store would create it.
    std::filesystem::path onDisk(const std::string& name) const;
    std::filesystem::path onDisk(DataFile file) const;
    void close();

    DataFiles& m_files;
    vtx::TableHandle& m_source;
    vtx::TableHandle& m_target;
    std::uint64_t m_sourceBytes = 0;
    std::uint64_t m_bytesRead = 0;
    std::filesystem::path m_backup;
    bool m_atEnd = false;
    bool m_replaced = false;
    vtx::ErrorCode m_error = vtx::kOk;
};

}  // namespace app
