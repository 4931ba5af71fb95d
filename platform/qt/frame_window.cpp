// Arranging and listing the frame's document windows.
#include "platform/qt/frame_window.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace rt::qt {

namespace {

// Marks the entries a Window menu holds for the open document windows.
constexpr char kWindowListEntry[] = "travokenWindowListEntry";

}  // namespace

// Minimised windows are laid from left to right, each starting where the last one ended: widths of
// 160 and 160 give x 0 and 160. Windows that are not minimised stay where they are.
void FrameWindow::arrange(StandardAction action) {
    if (action == StandardAction::Tile) m_area->tileSubWindows();
    if (action == StandardAction::Cascade) m_area->cascadeSubWindows();
    if (action != StandardAction::ArrangeIcons) return;
    int x = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (!window->isMinimized()) continue;
        window->move(x, m_area->viewport()->height() - window->height());
        x += window->width();
    }
}

void FrameWindow::listWindows(QMenu& menu) {
    // actions() returns a list of its own, so removing entries from the menu does not disturb the
    // loop.
    for (QAction* old : menu.actions()) {
        if (!old->property(kWindowListEntry).toBool()) continue;
        menu.removeAction(old);
        // Deletion waits for the event loop, so an entry whose signal is still being handled is
        // not destroyed under it.
        old->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    if (windows.isEmpty()) return;
    // The separator carries the mark too, so the next call removes it with the entries; without
    // the mark, separators would pile up.
    menu.addSeparator()->setProperty(kWindowListEntry, true);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        QAction* entry =
            menu.addAction(QStringLiteral("&%1 %2").arg(++number).arg(window->windowTitle()));
        entry->setProperty(kWindowListEntry, true);
        entry->setCheckable(true);
        entry->setChecked(window == m_area->activeSubWindow());
        // The window may be closed while its entry is still in the menu; the guarded pointer then
        // turns null and choosing the entry does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, m_area, [this, target] {
            if (target) m_area->setActiveSubWindow(target);
        });
    }
}

}  // namespace rt::qt
