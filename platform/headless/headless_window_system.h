// HeadlessWindowSystem: the window system in memory, for tests. Windows keep their controls'
// values and geometry; a test plays the user through the windows (find a window by label,
// type, press, close) and through the system (answer message boxes and popups, advance the
// clock), then lets the scheduler run.
//
// Message boxes and popups answer from a script: an answer given before a box is shown waits
// for the next box; a box shown before its answer stays open until the test answers it.
// Every box and popup shown is kept in order for inspection.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window_system.h"

namespace rt::headless {

class HeadlessWindow;

class HeadlessWindowSystem : public rt::WindowSystem {
public:
    HeadlessWindowSystem() = default;
    HeadlessWindowSystem(const HeadlessWindowSystem&) = delete;
    HeadlessWindowSystem& operator=(const HeadlessWindowSystem&) = delete;
    ~HeadlessWindowSystem() override;

    std::unique_ptr<rt::WindowPeer> open(const rt::WindowDescription& description,
                                         std::vector<rt::Binding> bindings, rt::WindowPeer* owner,
                                         rt::EventQueue& events) override;
    void showMessage(const rt::MessageBox& box, rt::WindowPeer* owner,
                     rt::Reply<int> answer) override;
    void showPopup(const rt::PopupMenu& menu, rt::Reply<int> answer) override;
    std::string clipboardText() const override { return m_clipboard; }
    void setClipboardText(const std::string& text,
                          rt::ClipboardContent content = rt::ClipboardContent::Plain) override {
        m_clipboard = text;
        m_clipboardSecret = !text.empty() && content == rt::ClipboardContent::Secret;
        m_clipboardIncomplete = false;
    }
    bool clipboardHoldsSecret() const override { return m_clipboardSecret; }
    bool clipboardTextIncomplete() const override { return m_clipboardIncomplete; }
    // A page image as text (headless_page.h).
    std::string renderPage(const rt::PageDrawing& page) override;
    // Text set at a fixed pitch (headless_page_text.h).
    std::vector<std::string> breakLines(const std::string& text, const rt::Font& font,
                                        int width) override;
    int lineHeight(const rt::Font& font) override;
    // Keeps the job, its pages read back from their files at once, and answers with the outcome
    // the test set (Printed unless told otherwise).
    void printPages(const std::vector<std::string>& files, const std::string& title,
                    rt::WindowPeer* owner, rt::Reply<rt::PrintResult> answer) override;
    // Records the halt; the procedure that halted waits for ever, as the program has ended.
    void halt(const std::string& text) override { m_haltText = text; }
    void setWaitCursor(bool waiting) override { m_waitCursor = waiting; }
    void beep() override { ++m_beeps; }
    int keyCode() const override { return m_keyCode; }
    void setKeyCode(int key) override { m_keyCode = key; }

    // The most recently opened window with this label that is still there, or null.
    HeadlessWindow* find(std::string_view label) const;
    // The windows that are there, in the order they were opened.
    const std::vector<HeadlessWindow*>& windows() const noexcept { return m_windows; }

    // Presses a button of the oldest open message box, or of the next one shown.
    void answerMessage(int button);
    // Chooses an item of the oldest open popup (0 dismisses it), or of the next one shown.
    void choosePopup(int item);
    std::size_t openMessages() const noexcept { return m_openMessages.size(); }
    std::size_t openPopups() const noexcept { return m_openPopups.size(); }
    const std::vector<rt::MessageBox>& messagesShown() const noexcept { return m_messagesShown; }
    const std::vector<rt::PopupMenu>& popupsShown() const noexcept { return m_popupsShown; }

    // Another program puts text on the clipboard that has characters Windows-1252 lacks;
    // `kept` is the rest, which clipboardText() answers.
    void putIncompleteClipboardText(std::string kept) {
        setClipboardText(kept);
        m_clipboardIncomplete = true;
    }

    // Lets time pass: every window's timer fires for each full interval elapsed.
    void advance(int hundredths);

    struct PrintJob {
        std::string title;
        std::vector<rt::PageDrawing> pages;  // an unreadable page file leaves an empty page
    };
    const std::vector<PrintJob>& printJobs() const noexcept { return m_printJobs; }
    // The answer of the next print jobs; a job that does not print keeps no pages.
    void setPrintResult(rt::PrintResult result) { m_printResult = std::move(result); }

    bool waitCursor() const noexcept { return m_waitCursor; }
    // The text of the halt box shown, empty while the program has not halted.
    const std::string& haltText() const noexcept { return m_haltText; }
    int beeps() const noexcept { return m_beeps; }

    // Called by a window that closes or is destroyed.
    void gone(HeadlessWindow& window);

private:
    struct OpenMessage {
        rt::Reply<int> answer;
        HeadlessWindow* owner;  // blocked while the box is open; null when gone
    };
    struct OpenPopup {
        rt::PopupMenu menu;
        rt::Reply<int> answer;
    };

    std::vector<HeadlessWindow*> m_windows;
    std::vector<PrintJob> m_printJobs;
    rt::PrintResult m_printResult{rt::PrintOutcome::Printed, {}};
    std::deque<OpenMessage> m_openMessages;
    std::deque<int> m_messageAnswers;
    std::vector<rt::MessageBox> m_messagesShown;
    std::deque<OpenPopup> m_openPopups;
    std::deque<int> m_popupChoices;
    std::vector<rt::PopupMenu> m_popupsShown;
    std::string m_clipboard;
    bool m_clipboardSecret = false;
    bool m_clipboardIncomplete = false;
    std::string m_haltText;
    bool m_waitCursor = false;
    int m_beeps = 0;
    int m_keyCode = 0;
};

}  // namespace rt::headless
