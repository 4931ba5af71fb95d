// RecordForm: the protocol every update form follows. A list puts a request into CallRequest
// (insert, change, delete), leaves the record in the file's buffer and calls the form; the
// form inserts, changes or deletes that one record, with confirmation, duplicate-key and retry
// handling, and answers CallCompleted or CallCancelled.
//
//   entry -> (insert: prime, may end) -> (delete: allowed?, confirm-delete loop, end)
//         -> window open -> event loop -> Completed: save step -> close -> return step
//
// A form is a small class on top: its window, bindings, unique keys and write routines, and
// whatever of the hooks below it needs. The form edits the thread's record buffer directly;
// a cancelled form leaves the file as it was but not the buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/task.h"
#include "runtime/window_description.h"
#include "vtx/error_codes.h"
#include "vtx/row.h"

namespace rt {
class ThreadContext;
class Window;
}  // namespace rt

namespace forms {

class RecordForm {
public:
    RecordForm(const RecordForm&) = delete;
    RecordForm& operator=(const RecordForm&) = delete;
    virtual ~RecordForm() = default;

    rt::Task<void> run();

protected:
    // A unique key tested, in the form's order, after an add gave a duplicate key (40).
    struct UniqueKey {
        std::uint8_t number;
        std::string displayName;
    };

    struct Layout {
        app::DataFile file;
        rt::WindowDescription description;
        std::string placementSection;  // the form's procedure name
        std::string insertTitle;
        std::string changeTitle;
        std::vector<UniqueKey> uniqueKeys;
        int sheet = 1;        // its events refresh the window
        int firstPrompt = 2;  // selected after opening and after a failed save
        int ok = 0;
        int cancel = 0;
    };

    RecordForm(rt::ThreadContext& context, Layout layout)
        : m_context(context), m_layout(std::move(layout)) {}

    virtual std::vector<rt::Binding> bindings() = 0;
    virtual rt::Task<int> deleteRecord() = 0;  // the file's delete routine: 0 written, 1 not
    virtual rt::Task<int> updateRecord() = 0;  // the file's update routine

    // Before anything is done with the record.
    virtual void starting() {}
    // An insert's start; false cancels the call before the window opens.
    virtual rt::Task<bool> prime() { co_return true; }
    // A delete's start, before it is confirmed; false ends the call without deleting.
    virtual rt::Task<bool> deleteAllowed() { co_return true; }
    // The record a delete is confirmed for, named as the user knows it ("Service: Bank|Name:
    // kim"), so that the user sees which record goes; empty names none.
    virtual std::string recordNamed() { return {}; }
    // Right after the window has opened.
    virtual rt::Task<void> opened() { co_return; }
    // The form's own check when OK is pressed; false stays in the form.
    virtual rt::Task<bool> okAllowed() { co_return true; }
    // The save step of an insert; the engine's adds the buffer.
    virtual rt::Task<void> saveInsert();
    // Tells the user why writing a new record failed and stays in the form: a duplicate of
    // the first unique key that reports one, any other error as an insert error.
    rt::Task<void> insertFailed(vtx::ErrorCode error);
    // The window is closing (close box, Cancel, close down or a save).
    virtual rt::Task<void> closing() { co_return; }
    // Before the engine handles an event of the open window (any but one that closes it); true
    // when the form has handled the event itself, so that the engine leaves it alone.
    virtual bool takeEvent(const rt::Event& /*event*/) { return false; }
    // After an event's handling has run to its end, by the form or by the engine: after every
    // event takeEvent() saw, except an OK press that okAllowed() refused.
    virtual void eventHandled(const rt::Event& /*event*/) {}

    void respond(std::int32_t response) { m_response = response; }
    std::int32_t response() const { return m_response; }
    std::int32_t request() const { return m_request; }
    rt::ThreadContext& context() { return m_context; }
    rt::Window& window() { return *m_window; }
    const Layout& layout() const { return m_layout; }
    void closeWindow();

private:
    enum class Write { Delete, Update };
    rt::Task<bool> write(Write routine);
    rt::Task<void> confirmDelete();
    // Whether the record differs from the one the window opened with, taking the focused
    // control's text first.
    bool holdsChanges(const vtx::Row& opening);
    rt::Task<void> saveChange();
    rt::Task<void> handle(rt::Event event);
    // The engine's own handling; false when it ended early.
    rt::Task<bool> engineStep(rt::Event event);

    rt::ThreadContext& m_context;
    Layout m_layout;
    std::int32_t m_request = 0;       // ProcRequest: selects the save step
    std::int32_t m_entryRequest = 0;  // EntryRequest: selects what OK does
    std::int32_t m_response = 0;
    rt::Window* m_window = nullptr;
};

}  // namespace forms
