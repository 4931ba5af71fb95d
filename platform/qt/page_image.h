// Page images: a report page as a QPicture whose coordinates are thousandths of an inch, saved
// as the bytes of a page image file. The picture's bounding rect is the whole sheet, so a page
// shows and prints at the sheet's natural size however little of it is drawn on.
//
// Text and memo marks print their lines as the report engine broke them (page_text.h), a line
// height apart, each cut at the rect's right edge. Fonts go through the description font
// mapping at their point size on paper.
#pragma once

#include <QByteArray>
#include <QPicture>
#include <optional>
#include <string>

#include "runtime/page_drawing.h"

namespace rt::qt {

// The page drawn, as the bytes of a page image file.
QByteArray drawPageImage(const PageDrawing& page);

// The page image in a file; nullopt when the file cannot be read or holds no page image.
std::optional<QPicture> loadPageImage(const QString& fileName);

}  // namespace rt::qt
