// The browse engine's life: opening with its files, the event loop, closing; and the
// highlighted record that every action reads again first.
#include "browse/browse_engine.h"

#include <filesystem>

#include "base/file_use.h"
#include "base/procedure_call.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"

namespace browse {

namespace {
constexpr std::string_view kFormatKey = "?Browse:1";
}

BrowseEngine::BrowseEngine(rt::ThreadContext& context, BrowseLayout layout)
    : m_context(context), m_layout(std::move(layout)) {}

rt::Task<void> BrowseEngine::run() {
    app::ProcedureCall call(m_context);
    m_request = m_entryRequest = call.request();
    m_response = rt::CallCancelled;
    std::vector<app::DataFile> files = {m_layout.file};
    files.insert(files.end(), m_layout.otherFiles.begin(), m_layout.otherFiles.end());
    app::FileUse use(m_context, files);
    const bool filesOpen = co_await use.open();
    if (!filesOpen) co_return;
    co_await preparing();

    const std::filesystem::path iniFile = rt::userIniPath();
    rt::Window window(m_context, m_layout.description, bindings());
    m_window = &window;
    m_page.attach(window);
    rt::RestoreWindowPlace(window, iniFile, m_layout.placementSection);
    co_await opened();
    for (const int key : m_layout.alertKeys)
        window.addAlertKey(key, m_layout.list);
    if (m_layout.keepsFormat) {
        rt::IniFile ini(iniFile);
        ini.load();
        list().setFormat(ini.value(m_layout.placementSection, kFormatKey, list().format()));
    }
    co_await showNotices();

    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        co_await handleEvent(ev);
        if (!m_page.stopped()) handled(ev);
        co_await showNotices();
    }

    use.release();
    if (window.isOpen()) {
        if (m_layout.keepsFormat) {
            rt::IniFile ini(iniFile);
            ini.load();
            if (ini.setValue(m_layout.placementSection, kFormatKey, list().format())) ini.save();
        }
        rt::SaveWindowPlace(window, iniFile, m_layout.placementSection);
    }
    m_page.detach();
    m_window = nullptr;
    call.respond(m_response);
}

rt::ListPeer& BrowseEngine::list() {
    return m_window->list(m_layout.list);
}

rt::Task<bool> BrowseEngine::highlightedForAction() {
    const bool moved = !m_movedFrom.empty();
    m_movedFrom.clear();
    if (m_page.empty()) co_return false;
    if (!moved && getHighlighted()) co_return true;
    const rt::MessageBox box{
        "The highlighted record of the " + std::string(app::label(m_layout.file)) +
            " file has been changed or deleted by another user. The list now shows the file as "
            "it is.",
        "Record Retrieval Error", rt::MessageIcon::Exclamation};
    const int answer = co_await m_context.message(box);
    static_cast<void>(answer);
    // A refresh already showed the file as it is; the user now sees where the highlight is.
    if (moved) co_return false;
    m_page.dropHighlightedRow();
    m_page.buildStepTable();
    queueNewSelection();
    updateBrowseDisplay();
    co_return false;
}

void BrowseEngine::locate(const std::string& value) {
    m_movedFrom.clear();
    m_page.locate(value);
}

void BrowseEngine::updateBrowseDisplay() {
    if (m_page.stopped() || m_window->inAcceptAll()) return;
    m_page.checkSortOrder(sortOrder(), m_forceRefresh, m_request == rt::CallSelect);
    if (m_page.stopped()) return;
    list().setThumb(m_thumb);
    m_window->display();
    m_forceRefresh = false;
}

void BrowseEngine::closeWindow() {
    m_page.stop();
    m_window->post(rt::EventKind::CloseWindow);
}

rt::Task<void> BrowseEngine::rowPopup() {
    const int item = co_await m_context.popup(std::string(updateItems()));
    const int buttons[] = {m_layout.insert, m_layout.change, m_layout.remove};
    if (item >= 1 && item <= 3 && buttons[item - 1] != 0)
        m_window->post(rt::EventKind::Accepted, buttons[item - 1]);
}

rt::Task<void> BrowseEngine::alertKey(rt::Event event) {
    if (m_page.empty()) {
        if (event.key == rt::key::Insert) m_window->post(rt::EventKind::Accepted, m_layout.insert);
    } else {
        switch (event.key) {
            case rt::key::MouseLeftDouble:
                m_window->post(rt::EventKind::Accepted, m_layout.change);
                m_page.rowToRecord();
                break;
            case rt::key::Insert:
                m_window->post(rt::EventKind::Accepted, m_layout.insert);
                break;
            case rt::key::Delete:
                m_window->post(rt::EventKind::Accepted, m_layout.remove);
                break;
            case rt::key::CtrlEnter:
                m_window->post(rt::EventKind::Accepted, m_layout.change);
                break;
            default:
                if (const char typed = event.character(); typed != '\0' && typed != ' ')
                    locate(std::string(1, typed));
                break;
        }
    }
    queueNewSelection();
    co_return;
}

}  // namespace browse
