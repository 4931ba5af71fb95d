#include "base/notices.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "base/text_field.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "text/ascii.h"
#include "vtx/driver.h"
#include "vtx/error_text.h"

namespace app {

namespace {

constexpr std::size_t kDescriptionLength = 150;
// The storage engine's own error: its text and number are the file error's.
constexpr vtx::ErrorCode kEngineError = 90;

std::string described(const std::string& text, std::int32_t code) {
    return std::string(txt::trimmedRight(text)) + " (" + std::to_string(code) + ")";
}

std::string lowerAscii(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

rt::MessageBox box(std::string caption, rt::MessageIcon icon, std::string text, int buttons = 0,
                   int defaultButton = 0) {
    rt::MessageBox made;
    made.caption = std::move(caption);
    made.icon = icon;
    made.text = std::move(text);
    made.buttons = buttons;
    made.defaultButton = defaultButton;
    return made;
}

constexpr auto kExclamation = rt::MessageIcon::Exclamation;
constexpr auto kQuestion = rt::MessageIcon::Question;
constexpr int kYesNoCancel = rt::button::Yes | rt::button::No | rt::button::Cancel;

}  // namespace

std::string errorDescription(rt::Program& program, vtx::ErrorCode current) {
    rt::SavedError& saved = program.savedError;
    std::string description;
    if (saved.code != 0) {
        description = saved.code == kEngineError ? described(saved.fileText, saved.fileCode)
                                                 : described(saved.text, saved.code);
    } else {
        description = described(vtx::errorText(current), current);
    }
    saved.clear();
    return description.substr(0, kDescriptionLength);
}

NoticeBox noticeBox(int number, const std::string& error, std::string subject, std::string detail,
                    vtx::ErrorCode codeInUse) {
    subject = txt::trimmedRight(subject);
    detail = txt::trimmedRight(detail);
    const std::string endsApplication = ".  Press OK to end this application.";
    switch (number) {
        case notice::InvalidFile:
            return {box("Invalid File", kExclamation,
                        "Error: (" + error + ") accessing " + subject + endsApplication),
                    "Invalid File!",
                    {}};
        case notice::InvalidKey:
            return {box("Invalid Key", kQuestion,
                        subject + " key file is invalid.  Do you want to rebuild the key?",
                        rt::button::Yes | rt::button::No, rt::button::Yes),
                    {},
                    "Invalid Key!"};
        case notice::KeyRebuildError:
            return {box("Key Rebuild Error", kExclamation,
                        "Error: (" + error + ") repairing key for " + subject + endsApplication),
                    "Error Rebuilding Key!",
                    {}};
        case notice::FileCreationError:
            return {box("File Creation Error", kExclamation,
                        "Error: (" + error + ") creating " + subject + endsApplication),
                    "File Creation Error!",
                    {}};
        case notice::CreatedFileOpenError:
            return {box("File Creation Error", kExclamation,
                        "Error: (" + error + ") opening created file:" + subject + endsApplication),
                    "File Creation Error!",
                    {}};
        case notice::ReferencedRecord:
            return {box("Referential Integrity Delete Error", kExclamation,
                        "This record is referenced from the file " + subject +
                            ".  This record cannot be deleted while these references exist."),
                    {},
                    {}};
        case notice::RecordInsertError:
            return {
                box("Record Insert Error", kExclamation,
                    "An error was experienced during the update of record.  Error: " + error + "."),
                {},
                {}};
        case notice::UpdateOperationError: {
            const bool changedElsewhere =
                codeInUse == 0 || codeInUse == vtx::kRecordChangedByAnotherStation;
            return {box("Update Operation Error", kExclamation,
                        changedElsewhere
                            ? std::string("This record was changed by another station.")
                            : "An error (" + error +
                                  ") was experienced when attempting to update a record from the "
                                  "file.  Probable Cause: " +
                                  subject + "."),
                    {},
                    {}};
        }
        case notice::ChangeRetry:
            return {box("Record Update Error", kExclamation,
                        "An error was experienced changing this record.  Do you want to try to "
                        "save again?",
                        kYesNoCancel, rt::button::Cancel),
                    {},
                    {}};
        case notice::DeleteOperationError:
            return {box("Delete Operation Error", kExclamation,
                        "An error (" + error +
                            ") was experienced when attempting to delete a record from the file " +
                            subject + "."),
                    {},
                    {}};
        case notice::DeleteRetry:
            return {box("Record Update Error", kExclamation,
                        "An error was experienced deleting this record.  Do you want to try to "
                        "save again?",
                        kYesNoCancel, rt::button::Cancel),
                    {},
                    {}};
        case notice::DuplicateKey:
            return {box("Duplicate Key Error", kExclamation,
                        "Adding this record creates a duplicate entry for the key:" + subject),
                    {},
                    {}};
        case notice::AutoIncrementError:
            return {box("Auto Increment Error", kExclamation,
                        "Attempts to automatically number this record have failed.  Error: " +
                            error + ".",
                        rt::button::Retry | rt::button::Cancel, rt::button::Cancel),
                    {},
                    {}};
        case notice::FileAccessError:
            return {box("File Access Error", kExclamation,
                        "File (" + subject + ") could not be opened.  Error: " + error + "."),
                    {},
                    {}};
        case notice::ConfirmDelete:
            // The subject names the record, when the form gives it, on lines of their own.
            return {box("Confirm Delete", kQuestion,
                        "You've selected to delete the highlighted record.  Press OK to confirm "
                        "deletion of this record." +
                            (subject.empty() ? "" : "||" + subject),
                        rt::button::Ok | rt::button::Cancel, rt::button::Cancel),
                    {},
                    {}};
        case notice::TransactionFraming:
            return {
                box("Transaction Framing Error", kExclamation,
                    "Error: (" + error + ") attempting to frame the " + lowerAscii(subject) +
                        " transaction on " + detail + ".  " + subject + " transaction cancelled."),
                {},
                {}};
        case notice::RecordRetrieval:
            return {box("Record Retrieval Error", kExclamation,
                        "Error: (" + error + ") attempting to access a record from the " + subject +
                            " file.  Returning to previous window."),
                    {},
                    {}};
        case notice::ViewOpen:
            return {box("View Open Error", kExclamation,
                        "Error: (" + error +
                            ") attempting to open the current VIEW. Filter and Range Limits "
                            "ignored."),
                    {},
                    {}};
        case notice::ControlFileNotCreated:
            return {box("Transaction Control File Error", kExclamation,
                        "The transaction control file " + subject +
                            " could not be created in the folder " + detail + " (Error: " + error +
                            ").  Probable Cause: the folder is read-only or missing.  The change "
                            "was not saved."),
                    {},
                    {}};
    }
    return {box("Notice", kExclamation, "Notice " + std::to_string(number)), {}, {}};
}

rt::Task<int> ShowNotice(rt::ThreadContext& context, int number, vtx::ErrorCode current,
                         std::string subject, std::string detail) {
    rt::Program& program = context.program();
    const vtx::ErrorCode codeInUse =
        program.savedError.code != 0 ? vtx::ErrorCode(program.savedError.code) : current;
    const std::string error = errorDescription(program, current);
    NoticeBox notice = noticeBox(number, error, std::move(subject), std::move(detail), codeInUse);
    const int answer = co_await ShowNoticeBox(context, std::move(notice));
    co_return answer;
}

rt::Task<int> ShowNoticeBox(rt::ThreadContext& context, NoticeBox notice) {
    const int answer = co_await context.message(notice.box);
    if (!notice.haltText.empty()) co_await context.halt(notice.haltText);
    if (!notice.haltOnNo.empty() && answer == rt::button::No)
        co_await context.halt(notice.haltOnNo);
    co_return answer;
}

void SaveFileError(rt::ThreadContext& context, vtx::ErrorCode current, vtx::TableHandle& table) {
    rt::SavedError& saved = context.program().savedError;
    saved.code = current;
    saved.text = vtx::errorText(current);
    saved.fileCode = current;
    saved.fileText = saved.text;
    // The saved error is the one the notice tells; a rollback that fails leaves the store
    // refusing, which the next operation reports.
    std::ignore = table.rollbackTransaction();
}

}  // namespace app
