// The two boxes that end the program: the halt box ("Halt", stop icon, OK; the program ends
// with exit status 1) and the runtime error box ("Runtime error"; exit status 2). Each is shown
// without blocking and ends the application's event loop when its OK is pressed. Both statuses
// are non-zero, so that whoever started the program sees that it did not end normally.
#pragma once

#include <string>

namespace rt::qt {

void showHaltBox(const std::string& text);
void showRuntimeErrorBox(const std::string& text);

}  // namespace rt::qt
