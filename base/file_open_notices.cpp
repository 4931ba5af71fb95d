#include "base/file_open_notices.h"

#include <string>

#include "base/notices.h"
#include "data/owner_password_settings.h"
#include "runtime/thread_context.h"

namespace app {

namespace {

// The setting that holds the file's owner password; null for a file stored plain.
const travoken::OwnerPasswordSetting* ownerPasswordOf(DataFile file) {
    switch (file) {
        case DataFile::Passwords:
        case DataFile::OldPasswords:
        case DataFile::NewPasswords:
            return &travoken::kPasswordsOwner;
        case DataFile::Users:
            return &travoken::kUsersOwner;
        case DataFile::Tips:
            return nullptr;
    }
    return nullptr;
}

std::string namedFile(rt::ThreadContext& context, DataFile file) {
    return std::string("The file ") + label(file) + " (" + dataFiles(context).pathOf(file) + ")";
}

// Enciphered with another password, the file reads exactly as a damaged one: the store keeps
// no proof of the password, so both causes are told, with where the password comes from.
std::string likelyCause(DataFile file) {
    const travoken::OwnerPasswordSetting* owner = ownerPasswordOf(file);
    if (owner == nullptr) return "It is damaged.";
    return std::string("It is damaged, or it was made with another owner password than the one ") +
           "set for it in " + travoken::kDataSettingsFile + " next to the program (" + owner->key +
           " in the section [" + travoken::kOwnerPasswordsSection +
           "]) or in the environment variable " + owner->variable + ".";
}

NoticeBox exclamationNotice(std::string caption, std::string text, std::string haltText = {}) {
    NoticeBox made;
    made.box.caption = std::move(caption);
    made.box.icon = rt::MessageIcon::Exclamation;
    made.box.text = std::move(text);
    made.haltText = std::move(haltText);
    return made;
}

}  // namespace

rt::Task<void> ShowFileInUse(rt::ThreadContext& context, DataFile file, vtx::ErrorCode error) {
    NoticeBox inUse = exclamationNotice(
        "File In Use", namedFile(context, file) +
                           " is in use by another program.  Try again when that program "
                           "has finished.  Error: " +
                           errorDescription(context.program(), error) + ".");
    co_await ShowNoticeBox(context, std::move(inUse));
}

rt::Task<void> ShowUnreadableFile(rt::ThreadContext& context, DataFile file, vtx::ErrorCode error) {
    const std::string path = dataFiles(context).pathOf(file);
    // A change cut short that cannot be settled yet is no damage: the file is whole.
    const std::string unsettled = dataFiles(context).registry().recoveryRefusal();
    const std::string why =
        !unsettled.empty()
            ? " cannot be read yet: a change to it was cut short, and " + unsettled + "."
            : " cannot be read.  Error: " + errorDescription(context.program(), error) + ".  " +
                  likelyCause(file) + "  \"vtxtool check " + path + "\" tells more.";
    NoticeBox unreadable = exclamationNotice(
        "Invalid Data File", namedFile(context, file) + why + "  Press OK to end this application.",
        "Invalid Data File!");
    co_await ShowNoticeBox(context, std::move(unreadable));
}

}  // namespace app
