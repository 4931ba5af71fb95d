#include "forms/user_writes.h"

#include <tuple>
#include <vector>

#include "base/file_use.h"
#include "base/notices.h"
#include "base/text_field.h"
#include "forms/record_writes.h"
#include "runtime/thread_context.h"
#include "text/ascii.h"
#include "vtx/driver.h"

namespace app {

namespace {

// Puts the Passwords sequence before the first entry of the user in key order: the name,
// then the lowest service and login name.
vtx::ErrorCode startAtUsersEntries(rt::ThreadContext& context, const std::string& user) {
    clearRecord(context, DataFile::Passwords);
    textField(context, DataFile::Passwords, travoken::passwords::kUser).set(user);
    textField(context, DataFile::Passwords, travoken::passwords::kService).fill('\0');
    textField(context, DataFile::Passwords, travoken::passwords::kName).fill('\0');
    return table(context, DataFile::Passwords).startAtKeyValue(travoken::passwords::kKeyService);
}

// Whether the entry in the Passwords buffer is the user's: its owner is the name without regard
// to case, as the user's list shows its entries.
bool ownedBy(rt::ThreadContext& context, const std::string& user) {
    const std::string owner =
        textField(context, DataFile::Passwords, travoken::passwords::kUser).value();
    return txt::sameIgnoringCase(owner, txt::trimmedRight(user));
}

// The record positions of the user's entries. P_:KeyService ignores case, so they lie
// together.
vtx::ErrorCode entriesOf(rt::ThreadContext& context, const std::string& user,
                         std::vector<std::string>& positions) {
    vtx::TableHandle& passwords = table(context, DataFile::Passwords);
    vtx::ErrorCode error = startAtUsersEntries(context, user);
    while (error == vtx::kOk && (error = passwords.next()) == vtx::kOk) {
        if (!ownedBy(context, user)) break;
        std::string& position = positions.emplace_back();
        error = passwords.recordPosition(position);
    }
    return error == vtx::kRecordNotAvailable ? vtx::kOk : error;
}

// Moves every entry of oldName to newName. The entries are found first and then renamed one
// by one, since a renamed entry may stay where the walk would read it again (a change of
// letter case only) or move past the entries still to come.
rt::Task<bool> CascadeUserRename(rt::ThreadContext& context, std::string oldName,
                                 std::string newName) {
    vtx::TableHandle& passwords = table(context, DataFile::Passwords);
    std::vector<std::string> positions;
    vtx::ErrorCode error = entriesOf(context, oldName, positions);
    for (std::size_t i = 0; error == vtx::kOk && i < positions.size(); ++i) {
        error = passwords.regetByRecordPosition(positions[i]);
        if (error != vtx::kOk) break;
        textField(context, DataFile::Passwords, travoken::passwords::kUser).set(newName);
        const bool written = co_await writes::put(context, DataFile::Passwords);
        if (!written) co_return false;
    }
    if (error == vtx::kOk) co_return true;
    SaveFileError(context, error, passwords);
    co_await ShowNotice(context, notice::RecordRetrieval, error, label(DataFile::Passwords));
    co_return false;
}

}  // namespace

std::string RememberUserName(rt::ThreadContext& context) {
    return textField(context, DataFile::Users, travoken::users::kName).value();
}

rt::Task<bool> UserHasPasswords(rt::ThreadContext& context) {
    vtx::TableHandle& passwords = table(context, DataFile::Passwords);
    const std::string user = textField(context, DataFile::Users, travoken::users::kName).value();
    vtx::ErrorCode error = startAtUsersEntries(context, user);
    if (error == vtx::kOk) error = passwords.next();
    if (error == vtx::kRecordNotAvailable) co_return false;
    if (error != vtx::kOk) {
        SaveFileError(context, error, passwords);
        co_await ShowNotice(context, notice::RecordRetrieval, error, label(DataFile::Passwords));
        co_return true;
    }
    if (!ownedBy(context, user)) co_return false;
    SaveFileError(context, error, passwords);
    co_await ShowNotice(context, notice::ReferencedRecord, error, label(DataFile::Passwords));
    co_return true;
}

rt::Task<int> DeleteUser(rt::ThreadContext& context) {
    vtx::TableHandle& users = table(context, DataFile::Users);
    std::string position;
    const vtx::ErrorCode located = users.keyPosition(travoken::users::kKeyName, position);
    if (located != vtx::kOk) {
        co_await ShowNotice(context, notice::DeleteOperationError, located, label(DataFile::Users));
        co_return 1;
    }
    FileUse passwords(context, {DataFile::Passwords});
    const bool filesOpen = co_await passwords.open();
    if (!filesOpen) co_return 1;

    const std::vector<DataFile> files{DataFile::Users, DataFile::Passwords};
    const bool begun = co_await writes::begin(context, files, "Delete");
    if (!begun) co_return 1;
    vtx::ErrorCode error = users.regetByKeyPosition(travoken::users::kKeyName, position);
    if (error == vtx::kOk) {
        const bool owns = co_await UserHasPasswords(context);
        if (owns) co_return 1;
        error = users.removeRow();
    }
    if (error != vtx::kOk) {
        SaveFileError(context, error, users);
        co_await ShowNotice(context, notice::DeleteOperationError, error, label(DataFile::Users));
        co_return 1;
    }
    const bool committed =
        co_await writes::commit(context, DataFile::Users, notice::DeleteOperationError);
    co_return committed ? 0 : 1;
}

rt::Task<int> UpdateUser(rt::ThreadContext& context, std::string oldUserName) {
    FileUse passwords(context, {DataFile::Passwords});
    const bool filesOpen = co_await passwords.open();
    if (!filesOpen) co_return 1;

    const std::vector<DataFile> files{DataFile::Users, DataFile::Passwords};
    const bool begun = co_await writes::begin(context, files, "Update");
    if (!begun) co_return 1;
    const bool written = co_await writes::put(context, DataFile::Users);
    if (!written) co_return 1;
    const std::string newName = textField(context, DataFile::Users, travoken::users::kName).value();
    if (newName != txt::trimmedRight(oldUserName)) {
        // Renaming the buffer's entries changes the Passwords buffer, never the Users one.
        const bool renamed = co_await CascadeUserRename(context, oldUserName, newName);
        if (!renamed) {
            // The rename's notice was shown; a failed rollback leaves the store refusing.
            std::ignore = table(context, DataFile::Users).rollbackTransaction();
            co_return 1;
        }
    }
    const bool committed =
        co_await writes::commit(context, DataFile::Users, notice::UpdateOperationError);
    co_return committed ? 0 : 1;
}

}  // namespace app
