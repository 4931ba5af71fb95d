// The value a control shows, as the window moves it between a variable's Windows-1252 text
// and the control's widget or menu action: entries and strings through their pictures, lists
// as the highlighted line, sheets as the current tab, spins and progress bars as numbers,
// check items as 0 or 1, everything else as its caption.
#pragma once

#include <QString>
#include <string>

#include "platform/qt/qt_control.h"

namespace rt::qt {

// Shows a variable's value; the control is no longer typed into.
void showValue(QtControl& c, const std::string& value);
// Sets the caption of a prompt, string, button, group, menu item, or the text of an edit.
void setCaption(QtControl& c, const QString& text);
// The control's current value as text, as shown.
QString controlText(const QtControl& c);

}  // namespace rt::qt
