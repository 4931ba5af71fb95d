// Message boxes as non-modal QMessageBoxes: showing one blocks no window and enters no event
// loop; the box reports the value of the button pressed (OK 1, Yes 2, No 4, Retry 16,
// Cancel 64) when the user presses one, and deletes itself.
#pragma once

#include <QMessageBox>
#include <functional>

#include "runtime/message_box.h"

namespace rt::qt {

QMessageBox* showMessageBox(const MessageBox& box, QWidget* parent,
                            std::function<void(int)> answered);

}  // namespace rt::qt
