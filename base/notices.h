// The numbered notices of file and request errors, in fixed words, and the saved error that
// carries a failed step's error past its rollback to the next notice.
//
// Every notice first builds the error description (at most 150 characters): the saved error
// when there is one, else the current error, as "Access Denied (5)". Building it clears the
// saved error, so a saved error is shown once. A notice that ends the program shows the halt
// box after it and never returns.
#pragma once

#include <string>

#include "runtime/message_box.h"
#include "runtime/task.h"
#include "vtx/error_codes.h"

namespace rt {
class ThreadContext;
struct Program;
}  // namespace rt

namespace vtx {
class TableHandle;
}

namespace app {

namespace notice {
inline constexpr int InvalidFile = 1;
inline constexpr int InvalidKey = 2;
inline constexpr int KeyRebuildError = 3;
inline constexpr int FileCreationError = 4;
inline constexpr int CreatedFileOpenError = 5;
inline constexpr int ReferencedRecord = 13;
inline constexpr int RecordInsertError = 14;
inline constexpr int UpdateOperationError = 15;
inline constexpr int ChangeRetry = 16;
inline constexpr int DeleteOperationError = 17;
inline constexpr int DeleteRetry = 18;
inline constexpr int DuplicateKey = 24;
inline constexpr int AutoIncrementError = 25;
inline constexpr int FileAccessError = 30;
inline constexpr int ConfirmDelete = 32;
inline constexpr int TransactionFraming = 34;
inline constexpr int RecordRetrieval = 35;
inline constexpr int ViewOpen = 36;
// The program's own: a commit of several files whose transaction control file could not be
// created; the subject is the control file's name, the detail its folder.
inline constexpr int ControlFileNotCreated = 37;
}  // namespace notice

// The subject of notice 15 when another station changed the record.
inline constexpr const char* kChangedByAnotherStation = "Record Changed by Another Station";

// A notice as shown: its box, and the halt text when it ends the program (empty if not).
struct NoticeBox {
    rt::MessageBox box;
    std::string haltText;  // after any answer
    std::string haltOnNo;  // notice 2: the answer No ends the program
};

// The error description of the saved error, else of the current one; clears the saved error.
std::string errorDescription(rt::Program& program, vtx::ErrorCode current);

// The notice's box from the error description and the texts; codeInUse decides notice 15.
NoticeBox noticeBox(int number, const std::string& error, std::string subject, std::string detail,
                    vtx::ErrorCode codeInUse);

// Shows the notice and answers the button pressed; a notice that ends the program halts.
rt::Task<int> ShowNotice(rt::ThreadContext& context, int number, vtx::ErrorCode current,
                         std::string subject = {}, std::string detail = {});
// Shows a notice's box, then the halt box when the notice ends the program; answers the button
// pressed.
rt::Task<int> ShowNoticeBox(rt::ThreadContext& context, NoticeBox notice);

// Keeps the current error for the next notice, then rolls back the program's transaction.
void SaveFileError(rt::ThreadContext& context, vtx::ErrorCode current, vtx::TableHandle& table);

}  // namespace app
