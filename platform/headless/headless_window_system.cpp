// Opening windows in memory, scripted answers and the test's clock.
#include "platform/headless/headless_window_system.h"

#include <algorithm>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_page_text.h"
#include "platform/headless/headless_window.h"

namespace rt::headless {

// Keeps the open windows in a list and stands in for the user wherever the program waits for an
// answer. Message boxes and popups each pair two queues, one of answers given early and one of
// boxes still open; whichever side comes first waits for the other, oldest first. Replies go out
// through the Reply object handed in with the request.
HeadlessWindowSystem::~HeadlessWindowSystem() = default;

std::unique_ptr<WindowPeer> HeadlessWindowSystem::open(const WindowDescription& description,
                                                       std::vector<Binding> bindings,
                                                       WindowPeer* owner, EventQueue& events) {
    // The owner must be null or a HeadlessWindow, as static_cast does not check it.
    auto window = std::make_unique<HeadlessWindow>(*this, description, std::move(bindings),
                                                   static_cast<HeadlessWindow*>(owner), events);
    // The caller owns the window and this list holds a plain pointer, so gone() must remove it
    // before the window is destroyed.
    m_windows.push_back(window.get());
    return window;
}

std::string HeadlessWindowSystem::renderPage(const PageDrawing& page) {
    return writePageImage(page);
}

std::vector<std::string> HeadlessWindowSystem::breakLines(const std::string& text, const Font& font,
                                                          int width) {
    return breakPageLines(text, font, width);
}

int HeadlessWindowSystem::lineHeight(const Font& font) {
    return pageLineHeight(font);
}

void HeadlessWindowSystem::printPages(const std::vector<std::string>& files,
                                      const std::string& title, WindowPeer*,
                                      Reply<PrintResult> answer) {
    // Any other outcome records no job, yet the caller still gets its answer below.
    if (m_printResult.outcome == PrintOutcome::Printed) {
        PrintJob job{title, {}};
        // An unreadable file still adds a page, which keeps page n of the job matched to file n.
        for (const std::string& file : files)
            job.pages.push_back(readPageImage(file).value_or(PageDrawing{}));
        m_printJobs.push_back(std::move(job));
    }
    answer.set(m_printResult);
}

void HeadlessWindowSystem::gone(HeadlessWindow& window) {
    std::erase(m_windows, &window);
    if (HeadlessWindow* owner = window.owner()) owner->ownedGone(window);
    // The box stays open and can still be answered, but answerMessage() must no longer unblock
    // this window.
    for (OpenMessage& open : m_openMessages)
        if (open.owner == &window) open.owner = nullptr;
}

HeadlessWindow* HeadlessWindowSystem::find(std::string_view label) const {
    auto found = std::find_if(m_windows.rbegin(), m_windows.rend(),
                              [label](const HeadlessWindow* w) { return w->label() == label; });
    return found == m_windows.rend() ? nullptr : *found;
}

void HeadlessWindowSystem::showMessage(const MessageBox& box, WindowPeer* owner,
                                       Reply<int> answer) {
    m_messagesShown.push_back(box);
    if (m_messageAnswers.empty()) {
        auto* window = dynamic_cast<HeadlessWindow*>(owner);
        // Only a box left open blocks its owner; one with an answer waiting replies at once.
        if (window) window->block(true);
        m_openMessages.push_back({std::move(answer), window});
        return;
    }
    answer.set(m_messageAnswers.front());
    m_messageAnswers.pop_front();
}

void HeadlessWindowSystem::answerMessage(int button) {
    if (m_openMessages.empty()) {
        m_messageAnswers.push_back(button);
        return;
    }
    // The box leaves the queue and its owner is unblocked before the reply is set, so whatever the
    // reply starts sees both up to date.
    OpenMessage open = std::move(m_openMessages.front());
    m_openMessages.pop_front();
    if (open.owner) open.owner->block(false);
    open.answer.set(button);
}

void HeadlessWindowSystem::showPopup(const PopupMenu& menu, Reply<int> answer) {
    m_popupsShown.push_back(menu);
    if (m_popupChoices.empty()) {
        m_openPopups.push_back({menu, std::move(answer)});
        return;
    }
    answer.set(menu.choose(m_popupChoices.front()));
    m_popupChoices.pop_front();
}

void HeadlessWindowSystem::choosePopup(int item) {
    if (m_openPopups.empty()) {
        m_popupChoices.push_back(item);
        return;
    }
    OpenPopup& open = m_openPopups.front();
    open.answer.set(open.menu.choose(item));
    m_openPopups.pop_front();
}

void HeadlessWindowSystem::advance(int hundredths) {
    // Loops over a copy, since a window opened or gone during a tick would change m_windows and
    // invalidate its iterators. A window opened meanwhile gets no tick in this round.
    for (HeadlessWindow* window : std::vector<HeadlessWindow*>(m_windows))
        window->tick(hundredths);
}

}  // namespace rt::headless
