// Building and showing a popup menu.
#include "platform/qt/popup_menu_widget.h"

#include <QTimer>
#include <memory>

#include "platform/qt/qt_text.h"

namespace rt::qt {

QMenu* showPopupMenu(const PopupMenu& menu, QPoint at, std::function<void(int)> chosen) {
    auto* shown = new QMenu();
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, chosen](int number) {
        if (*answered) return;
        *answered = true;
        chosen(number);
    };
    for (const PopupMenuItem& item : menu.items()) {
        if (item.separator) {
            shown->addSeparator();
            continue;
        }
        QAction* action = shown->addAction(fromWindows1252(item.text));
        action->setEnabled(!item.disabled);
        action->setCheckable(item.ticked);
        action->setChecked(item.ticked);
        const int number = item.number;
        QObject::connect(action, &QAction::triggered, shown, [answer, number] { answer(number); });
    }
    // A chosen item is reported after the menu hides, so the dismissal is decided one
    // event-loop turn later.
    QObject::connect(shown, &QMenu::aboutToHide, shown, [shown, answer] {
        QTimer::singleShot(0, [answer] { answer(0); });
        shown->deleteLater();
    });
    shown->popup(at);
    return shown;
}

}  // namespace rt::qt
