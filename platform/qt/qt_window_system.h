// QtWindowSystem: the window system on Qt 6 Widgets.
//
// Procedures run from the Qt event loop: when a coroutine becomes ready, one queued call
// (never a signal handler) runs every ready coroutine; Qt signals only queue events. No
// nested event loop is ever entered: message boxes and popup menus are shown and answer
// through their Reply when the user acts.
//
// Usage from main() (see QtRuntimeHost, which wraps exactly this):
//
//     QApplication app(argc, argv);
//     rt::qt::QtWindowSystem windows;
//     rt::Runtime runtime(windows);
//     windows.drive(runtime.scheduler());
//     runtime.start(Main);   // Main opens the frame; quit the app when it returns
//     return app.exec();
//
// Invariants: at most one run of the scheduler is queued at a time; the frame, once opened,
// hosts every document window opened after it; the wait cursor is set at most once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/scheduler.h"
#include "runtime/window_system.h"

class QPrinter;

namespace rt::qt {

class QtWindow;

class QtWindowSystem : public WindowSystem {
public:
    QtWindowSystem();
    QtWindowSystem(const QtWindowSystem&) = delete;
    QtWindowSystem& operator=(const QtWindowSystem&) = delete;
    ~QtWindowSystem() override;

    // Runs the scheduler's ready coroutines from the Qt event loop from now on.
    void drive(Scheduler& scheduler);
    // Runs the ready coroutines at once, for when no event loop runs any more.
    void runReady();
    // Called with an exception that a procedure let escape; by default it is rethrown.
    void onFailure(std::function<void(std::exception_ptr)> handler) {
        m_failure = std::move(handler);
    }

    std::unique_ptr<WindowPeer> open(const WindowDescription& description,
                                     std::vector<Binding> bindings, WindowPeer* owner,
                                     EventQueue& events) override;
    void showMessage(const MessageBox& box, WindowPeer* owner, Reply<int> answer) override;
    void showPopup(const PopupMenu& menu, Reply<int> answer) override;
    std::string clipboardText() const override;
    void setClipboardText(const std::string& text,
                          rt::ClipboardContent content = rt::ClipboardContent::Plain) override;
    bool clipboardHoldsSecret() const override;
    bool clipboardTextIncomplete() const override;
    std::string renderPage(const PageDrawing& page) override;
    std::vector<std::string> breakLines(const std::string& text, const Font& font,
                                        int width) override;
    int lineHeight(const Font& font) override;
    void printPages(const std::vector<std::string>& files, const std::string& title,
                    WindowPeer* owner, Reply<PrintResult> answer) override;
    void halt(const std::string& text) override;
    void setWaitCursor(bool waiting) override;
    void beep() override;
    // How many beeps were given, for tests: a beep has no other trace.
    int beeps() const noexcept { return m_beeps; }
    int keyCode() const override { return m_keyCode; }
    void setKeyCode(int key) override { m_keyCode = key; }

    // The window of the application frame, once open; null before and after.
    QtWindow* frameWindow() const;
    // The printer that print setup configures and reports print on.
    QPrinter& printer();
    // Shows the printer setup without blocking any window: the user chooses the printer, or a
    // PDF file, for every print of the program.
    void showPrintSetup();

    // The most recently opened window with this label that is still open, or null.
    QtWindow* find(std::string_view label) const;
    const std::vector<QtWindow*>& windows() const noexcept { return m_windows; }

    // Called by windows as they open and close.
    void opened(QtWindow& window);
    void closed(QtWindow& window);

private:
    void queueRun();

    QObject m_context;  // receiver of the queued runs; dropping it drops a pending run
    Scheduler* m_scheduler = nullptr;
    std::function<void(std::exception_ptr)> m_failure;
    bool m_runQueued = false;
    std::vector<QtWindow*> m_windows;
    std::unique_ptr<QPrinter> m_printer;
    QString m_pdfFolder;  // where the user last saved printed pages
    // Shows the wait cursor while it is wanted and no message box is open.
    void showWaitCursor();
    bool m_waitCursor = false;   // wanted
    bool m_cursorShown = false;  // the override cursor is set
    int m_openBoxes = 0;
    int m_keyCode = 0;
    int m_beeps = 0;
};

}  // namespace rt::qt
