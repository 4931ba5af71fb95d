// Popup menus built from text, shown as a QMenu at the mouse position without entering an
// event loop. The menu reports the chosen item's number, or 0 when it is dismissed, exactly
// once, and deletes itself once hidden.
#pragma once

#include <QMenu>
#include <QPoint>
#include <functional>

#include "runtime/popup_menu.h"

namespace rt::qt {

QMenu* showPopupMenu(const PopupMenu& menu, QPoint at, std::function<void(int)> chosen);

}  // namespace rt::qt
