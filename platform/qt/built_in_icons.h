// The icons and mouse cursors that descriptions name, built into the program: the desktop
// theme's icon where the theme has one, else a simple drawing made here. Nothing is read from
// a drive.
#pragma once

#include <QCursor>
#include <QIcon>
#include <string>

#include "runtime/window_description.h"

namespace rt::qt {

// The icon a description names ("PRINTER.ICO"), with or without a folder before it; a null
// icon for a name the program does not carry.
QIcon builtInIcon(const std::string& name);

// The mouse cursor over a control.
QCursor cursorOf(Cursor cursor);

}  // namespace rt::qt
