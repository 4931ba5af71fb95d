// FrameWindow: the application frame, a main window whose central widget is the MDI area that
// holds the document windows. Like every window, its close box only asks its procedure.
#pragma once

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <functional>

#include "runtime/window_description.h"

namespace rt::qt {

class FrameWindow : public QMainWindow {
public:
    FrameWindow() : m_area(new QMdiArea(this)) { setCentralWidget(m_area); }

    QMdiArea& area() noexcept { return *m_area; }
    // Tiles or cascades the document windows, or lines the minimised ones up along the
    // bottom of the area (arrange icons).
    void arrange(StandardAction action);
    // Puts the open document windows at the end of a Window menu, replacing the ones put
    // there before; choosing one activates it.
    void listWindows(QMenu& menu);

    std::function<void()> onCloseRequest;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (onCloseRequest) onCloseRequest();
    }

private:
    QMdiArea* m_area;
};

}  // namespace rt::qt
