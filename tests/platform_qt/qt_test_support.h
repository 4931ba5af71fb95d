// Helpers of the Qt window tests: the window descriptions' builders, typing and double clicks
// as Qt delivers them, a window opened straight on the window system with its event queue, and
// the events it has queued.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/scheduler.h"
#include "tests/runtime/window_builders.h"

namespace rt::qt::test {

using rt::test::at;
using rt::test::boundTo;
using rt::test::control;
using rt::test::in;
using rt::test::window;

// Types text into a widget one character at a time, including characters QTest cannot send.
inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// A left double click as the window system delivers it: press, release, double click, release.
inline void doubleClick(QWidget* widget, QPoint point = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// A window opened on the window system, outside any procedure.
class OpenWindow {
public:
    OpenWindow(QtWindowSystem& system, Scheduler& scheduler, const WindowDescription& described,
               std::vector<Binding> bindings = {}, QtWindow* owner = nullptr)
        : m_events(scheduler) {
        m_peer = system.open(described, std::move(bindings), owner, m_events);
        QApplication::processEvents();
    }

    QtWindow& peer() { return static_cast<QtWindow&>(*m_peer); }
    EventQueue& events() { return m_events; }
    void close() { m_peer.reset(); }

    // The events queued so far, oldest first; the queue is left empty.
    std::vector<Event> take() {
        QApplication::processEvents();
        std::vector<Event> taken;
        while (!m_events.empty())
            taken.push_back(m_events.take());
        return taken;
    }

    // The queued events of one kind.
    std::vector<Event> take(EventKind kind) {
        std::vector<Event> all = take();
        std::erase_if(all, [kind](const Event& e) { return e.kind != kind; });
        return all;
    }

private:
    EventQueue m_events;
    std::unique_ptr<WindowPeer> m_peer;
};

}  // namespace rt::qt::test
