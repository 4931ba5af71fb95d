// WindowWidget: the widget of a window or dialog. Its close box never closes it by itself:
// the request goes to the window's procedure, which decides (as a CloseWindow event). The
// same holds inside an MDI subwindow, which asks its widget before closing.
#pragma once

#include <QCloseEvent>
#include <QWidget>
#include <functional>

namespace rt::qt {

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(QWidget* parent, Qt::WindowFlags flags = {}) : QWidget(parent, flags) {}

    std::function<void()> onCloseRequest;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (onCloseRequest) onCloseRequest();
    }
};

}  // namespace rt::qt
