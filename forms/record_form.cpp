#include "forms/record_form.h"

#include "base/file_use.h"
#include "base/notices.h"
#include "base/procedure_call.h"
#include "base/wait_cursor.h"
#include "base/window_steps.h"
#include "forms/open_forms.h"
#include "runtime/event.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "runtime/window_system.h"
#include "vtx/driver.h"

namespace forms {

rt::Task<void> RecordForm::run() {
    app::ProcedureCall call(m_context);
    m_request = m_entryRequest = call.request();
    m_response = rt::CallCancelled;
    starting();
    app::FileUse files(m_context, {m_layout.file});
    const bool filesOpen = co_await files.open();
    if (!filesOpen) co_return;

    bool proceed = true;
    if (m_request == rt::CallInsert) {
        proceed = co_await prime();
        m_response = rt::CallCancelled;
    } else if (m_request == rt::CallDelete) {
        const bool allowed = co_await deleteAllowed();
        if (allowed) co_await confirmDelete();
        proceed = false;
    }
    if (proceed) {
        const std::filesystem::path iniFile = rt::userIniPath();
        rt::Window window(m_context, m_layout.description, bindings());
        m_window = &window;
        rt::RestoreWindowPlace(window, iniFile, m_layout.placementSection);
        if (m_entryRequest == rt::CallInsert) window.setText(0, m_layout.insertTitle);
        if (m_entryRequest == rt::CallChange) window.setText(0, m_layout.changeTitle);
        co_await opened();
        // What an Exit the user asks for would throw away: the record against the one the
        // window opened with.
        const vtx::Row opening = app::table(m_context, m_layout.file).buffer();
        const std::string title =
            m_entryRequest == rt::CallInsert ? m_layout.insertTitle : m_layout.changeTitle;
        const OpenForms::Listing listed(
            m_context, {title, [this, &opening] { return holdsChanges(opening); }});
        while (rt::Event ev = co_await window.accept()) {
            if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) {
                co_await closing();
                break;
            }
            co_await handle(ev);
        }
        files.release();
        if (window.isOpen()) rt::SaveWindowPlace(window, iniFile, m_layout.placementSection);
        m_window = nullptr;
    }
    call.respond(m_response);
}

bool RecordForm::holdsChanges(const vtx::Row& opening) {
    m_window->takeFocusedText();
    return app::table(m_context, m_layout.file).buffer() != opening;
}

rt::Task<void> RecordForm::handle(rt::Event event) {
    if (!takeEvent(event)) {
        const bool finished = co_await engineStep(event);
        if (!finished) co_return;
    }
    eventHandled(event);
}

rt::Task<bool> RecordForm::engineStep(rt::Event event) {
    rt::Window& win = *m_window;
    if (app::commonWindowStep(m_context, win, event, m_layout.firstPrompt)) co_return true;
    switch (event.kind) {
        case rt::EventKind::Completed:
            if (m_request == rt::CallInsert) co_await saveInsert();
            if (m_request == rt::CallChange) co_await saveChange();
            break;
        case rt::EventKind::Accepted:
            if (event.field == m_layout.ok) {
                const bool allowed = co_await okAllowed();
                if (!allowed) co_return false;
                if (m_entryRequest == rt::CallInsert || m_entryRequest == rt::CallChange)
                    win.acceptAll();
                else
                    win.post(rt::EventKind::Completed);
                break;
            }
            if (event.field == m_layout.cancel) {
                m_response = rt::CallCancelled;
                closeWindow();
                break;
            }
            [[fallthrough]];
        case rt::EventKind::NewSelection:
        case rt::EventKind::TabChanging:
        case rt::EventKind::Selected:
            if (event.field == m_layout.sheet) app::refresh(win);
            break;
        default:
            break;
    }
    co_return true;
}

void RecordForm::closeWindow() {
    if (m_window) m_window->post(rt::EventKind::CloseWindow);
}

// One try of the file's write routine under the wait cursor; the response follows its result.
rt::Task<bool> RecordForm::write(Write routine) {
    m_response = rt::CallCancelled;
    int result = 1;
    {
        app::WaitCursor waiting(m_context);
        result = routine == Write::Delete ? co_await deleteRecord() : co_await updateRecord();
    }
    if (result == 0) m_response = rt::CallCompleted;
    co_return result == 0;
}

// The delete runs without the window: confirmed once, then tried until it succeeds or the
// user stops asking for another try.
rt::Task<void> RecordForm::confirmDelete() {
    const int confirmed =
        co_await app::ShowNotice(m_context, app::notice::ConfirmDelete, vtx::kOk, recordNamed());
    if (confirmed != rt::button::Ok) co_return;
    for (;;) {
        const bool written = co_await write(Write::Delete);
        if (written) co_return;
        const int again = co_await app::ShowNotice(m_context, app::notice::DeleteRetry, vtx::kOk);
        if (again != rt::button::Yes) co_return;
    }
}

rt::Task<void> RecordForm::saveInsert() {
    vtx::TableHandle& table = app::table(m_context, m_layout.file);
    const vtx::ErrorCode error = table.add();
    if (error == vtx::kOk) {
        m_response = rt::CallCompleted;
        closeWindow();
        co_return;
    }
    co_await insertFailed(error);
}

rt::Task<void> RecordForm::insertFailed(vtx::ErrorCode error) {
    vtx::TableHandle& table = app::table(m_context, m_layout.file);
    if (error == vtx::kCreatesDuplicateKey) {
        for (const UniqueKey& key : m_layout.uniqueKeys) {
            bool duplicate = false;
            if (table.duplicateTestOnKey(key.number, duplicate) != vtx::kOk || !duplicate) continue;
            co_await app::ShowNotice(m_context, app::notice::DuplicateKey, error, key.displayName);
            m_window->select(m_layout.firstPrompt);
            co_return;
        }
        co_return;
    }
    co_await app::ShowNotice(m_context, app::notice::RecordInsertError, error);
    m_window->select(m_layout.firstPrompt);
}

rt::Task<void> RecordForm::saveChange() {
    for (;;) {
        const bool written = co_await write(Write::Update);
        if (written) {
            closeWindow();
            co_return;
        }
        const int again = co_await app::ShowNotice(m_context, app::notice::ChangeRetry, vtx::kOk);
        if (again == rt::button::Yes) continue;
        if (again == rt::button::No) {
            closeWindow();
        } else {
            m_window->display();
            m_window->select(m_layout.firstPrompt);
        }
        co_return;
    }
}

}  // namespace forms
