#include "shell/upgrade_files_copy.h"

#include <cassert>
#include <system_error>
#include <tuple>

#include "vtx/file_name.h"

namespace app {

namespace {

constexpr std::uint8_t kReadWriteDenyAll = 0x12;
constexpr const char* kBackupExtension = ".BAK";

}  // namespace

UpgradeCopy::UpgradeCopy(rt::ThreadContext& context)
    : m_files(dataFiles(context)),
      m_source(table(context, DataFile::OldPasswords)),
      m_target(table(context, DataFile::NewPasswords)) {}

UpgradeCopy::~UpgradeCopy() {
    close();
    // A partial copy is of no use; one that another program holds is left to it.
    if (!m_replaced)
        std::ignore = m_files.registry().removeFile(onDisk(DataFile::NewPasswords).string());
}

bool UpgradeCopy::start() {
    if (const vtx::ErrorCode error = m_source.open(kReadWriteDenyAll); error != vtx::kOk)
        return failed(error);
    if (const vtx::ErrorCode error = m_source.bytes(m_sourceBytes); error != vtx::kOk)
        return failed(error);
    if (const vtx::ErrorCode error = m_source.startOfTable(); error != vtx::kOk)
        return failed(error);

    // A copy left by an upgrade that was cut short is made afresh.
    const vtx::ErrorCode removed =
        m_files.registry().removeFile(onDisk(DataFile::NewPasswords).string());
    if (removed != vtx::kOk && removed != vtx::kFileNotFound) return failed(removed);
    if (const vtx::ErrorCode error = m_target.create(); error != vtx::kOk) return failed(error);
    if (const vtx::ErrorCode error = m_target.open(kReadWriteDenyAll); error != vtx::kOk)
        return failed(error);
    // The adds commit together every few pages instead of one by one; replace() commits the
    // rest, and a copy that is not finished is thrown away anyway.
    if (const vtx::ErrorCode error = m_target.stream(); error != vtx::kOk) return failed(error);
    return true;
}

UpgradeCopy::Step UpgradeCopy::copyNext() {
    if (m_atEnd) return Step::End;
    vtx::ErrorCode error = m_source.next();
    if (error == vtx::kRecordNotAvailable) {
        m_atEnd = true;
        return Step::End;
    }
    std::uint64_t recordBytes = 0;
    if (error == vtx::kOk) error = m_source.bytes(recordBytes);
    if (error != vtx::kOk) {
        failed(error);
        return Step::ReadFailed;
    }
    m_bytesRead += recordBytes;

    // The two layouts share the record and the order of the memos.
    m_target.buffer() = m_source.buffer();
    if (const vtx::ErrorCode added = m_target.add(); added != vtx::kOk) {
        failed(added);
        return Step::AddFailed;
    }
    return Step::Copied;
}

bool UpgradeCopy::replace() {
    assert(m_atEnd && "only a source read to its end is replaced");
    if (const vtx::ErrorCode error = m_target.flush(); error != vtx::kOk) return failed(error);
    std::uint32_t sourceRows = 0;
    std::uint32_t targetRows = 0;
    if (const vtx::ErrorCode error = m_source.rowCount(sourceRows); error != vtx::kOk)
        return failed(error);
    if (const vtx::ErrorCode error = m_target.rowCount(targetRows); error != vtx::kOk)
        return failed(error);
    if (sourceRows != targetRows) return failed(vtx::kOk);

    const std::filesystem::path source = onDisk(DataFile::OldPasswords);
    const std::string backup = m_files.nameOnDisk(DataFile::OldPasswords) + kBackupExtension;
    std::error_code osError;
    std::filesystem::remove(onDisk(backup), osError);
    if (!osError) {
        m_backup = onDisk(backup);  // after the removal: the name as the store makes it
        std::filesystem::create_hard_link(source, m_backup, osError);
    }
    // The one step that makes the copy the password file.
    if (!osError) std::filesystem::rename(onDisk(DataFile::NewPasswords), source, osError);
    if (osError) return failed(vtx::errorFromErrno(osError.value()));
    m_replaced = true;
    close();
    return true;
}

bool UpgradeCopy::failed(vtx::ErrorCode error) {
    m_error = error;
    return false;
}

std::filesystem::path UpgradeCopy::onDisk(DataFile file) const {
    return onDisk(m_files.nameOnDisk(file));
}

std::filesystem::path UpgradeCopy::onDisk(const std::string& name) const {
    vtx::TableName parsed;
    [[maybe_unused]] const vtx::ErrorCode error =
        vtx::parseTableName(name, m_files.directory(), parsed);
    assert(error == vtx::kOk && "the program's own file names are valid");
    return vtx::findExistingFile(m_files.registry().env(), parsed.path).value_or(parsed.path);
}

// Both files were read and written through; closing them has nothing more to tell.
void UpgradeCopy::close() {
    std::ignore = m_source.close();
    std::ignore = m_target.close();
}

}  // namespace app
