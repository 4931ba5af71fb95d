// Helpers of the Qt window tests: control descriptions, a window opened straight on the window
// system with its event queue, and the events it has queued.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/scheduler.h"

namespace rt {

// An event in a failure message: its kind's number, field and key code.
inline void PrintTo(const Event& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind) << ", field " << event.field << ", key "
         << event.key << "}";
}

}  // namespace rt

namespace rt::qt::test {

inline ControlDescription control(ControlKind kind, int field, std::string text = {}) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.text = std::move(text);
    return described;
}

inline ControlDescription at(ControlDescription described, int x, int y, int width, int height) {
    described.x = x;
    described.y = y;
    described.width = width;
    described.height = height;
    return described;
}

inline ControlDescription in(ControlDescription described, int parent) {
    described.parent = parent;
    return described;
}

inline ControlDescription boundTo(ControlDescription described, std::string picture = {}) {
    described.variable = "value";
    described.picture = std::move(picture);
    return described;
}

inline WindowDescription window(std::vector<ControlDescription> controls) {
    WindowDescription described;
    described.label = "TEST$WINDOW";
    described.title = "Test";
    described.width = 200;
    described.height = 100;
    described.font = {"MS Sans Serif", 8, 400, std::nullopt};
    described.systemMenu = true;
    described.controls = std::move(controls);
    return described;
}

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
