// Drawing the built-in icons and cursors. Each drawing is made on a 32-pixel square, in plain
// shapes that stay readable at 16 pixels.
#include "platform/qt/built_in_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

// Supplies icons by file name and cursors by kind, painted in code so that no image files are
// needed. A table ties each icon name to a drawing function and, where there is one, a desktop
// theme icon that is preferred to the drawing. The functions share one coordinate square of this
// side, and drawn() gives them a prepared painter; the zoom cursor reuses the magnifier icon's
// drawing.
constexpr int kSide = 32;

QPixmap drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSide, kSide);
    // A new QPixmap has undefined contents, so it is cleared before painting; what a drawing
    // leaves untouched stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

void drawPrinter(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 10));  // the sheet going in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3.5, 12.5, 25, 12), 2, 2);  // the body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 20.5, 15, 9));  // the sheet coming out
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 27), QPointF(18, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 180, 60));
    p.drawEllipse(QPointF(24.5, 16.5), 1.5, 1.5);  // the power light
}

void drawCross(QPainter& p) {
    // The round caps reach 2.5 beyond the end points, so the strokes span 4.5 to 27.5 and stay
    // inside the square.
    p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
}

// A magnifying glass with a plus sign in its lens; the lens is centred on (13, 13).
void drawMagnifier(QPainter& p) {
    // The handle comes first so that the lens, drawn over it, covers its rounded inner end.
    p.setPen(QPen(QColor(90, 60, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));  // the handle
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(220, 240, 255, 230));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(Qt::black, 2.5));
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void drawFolder(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 20), 1.5));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath folder;
    folder.moveTo(3.5, 8.5);
    folder.lineTo(12.5, 8.5);
    folder.lineTo(15.5, 11.5);
    folder.lineTo(28.5, 11.5);
    folder.lineTo(28.5, 26.5);
    folder.lineTo(3.5, 26.5);
    // Closing the path draws the left edge, which no lineTo above covers.
    folder.closeSubpath();
    p.drawPath(folder);
}

// A padlock: the program's own windows.
void drawPadlock(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 100), 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. It
    // ends at y = 4 + 16 / 2 = 12, where the two straight legs begin; the body is painted later
    // and hides their lower ends.
    p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(QPen(QColor(120, 80, 10), 1.5));
    p.setBrush(QColor(230, 180, 40));
    p.drawRoundedRect(QRectF(5.5, 14.5, 21, 14), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 20), 2, 2);
    p.drawRect(QRectF(15, 20, 2, 5));
}

// A key: the frame.
void drawKey(QPainter& p) {
    p.setPen(QPen(QColor(120, 80, 10), 1.5));
    p.setBrush(QColor(230, 180, 40));
    p.drawEllipse(QRectF(3.5, 9.5, 13, 13));
    p.drawRect(QRectF(15.5, 14.5, 14, 4));
    // The teeth start at 18.5, the lower edge of the shaft (14.5 + 4).
    p.drawRect(QRectF(22.5, 18.5, 3, 5));
    p.drawRect(QRectF(26.5, 18.5, 3, 4));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 16), 2.5, 2.5);
}

// A null theme means that the icon has no themed counterpart and its own drawing is always used.
struct IconEntry {
    const char* name;
    const char* theme;  // freedesktop icon name
    void (*draw)(QPainter&);
};

constexpr IconEntry kIcons[] = {
    {"PRINTER.ICO", "document-print", drawPrinter}, {"CROSS.ICO", "window-close", drawCross},
    {"ZOOMIN.ICO", "zoom-in", drawMagnifier},       {"FOLDER.ICO", "folder", drawFolder},
    {"VIZUVE.ICO", "dialog-password", drawPadlock}, {"ADS.ICO", nullptr, drawKey},
};

// "C:\ICON\FOLDER.ICO" names the same icon as "FOLDER.ICO".
QString baseName(const std::string& name) {
    const QString full = fromWindows1252(name);
    // lastIndexOf gives -1 when a separator is absent, so a plain name is kept whole from position
    // 0. In "C:\ICON\FOLDER.ICO" the last separator is at 7 and the name starts at 8.
    const qsizetype slash = std::max(full.lastIndexOf('\\'), full.lastIndexOf('/'));
    return full.mid(slash + 1);
}

}  // namespace

// Case is ignored in the comparison, and an unknown name gives a null QIcon.
QIcon builtInIcon(const std::string& name) {
    const QString wanted = baseName(name);
    for (const IconEntry& entry : kIcons) {
        if (wanted.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0) continue;
        const QIcon own(drawn(entry.draw));
        // The drawing is passed as the fallback, for a theme that lacks the icon or a system
        // without themes.
        return entry.theme ? QIcon::fromTheme(QLatin1String(entry.theme), own) : own;
    }
    return {};
}

QCursor cursorOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::ZoomIn:
            // The hot spot is the centre of the lens, so the point clicked is the middle of the
            // plus sign; it has to move along with the lens in drawMagnifier().
            return QCursor(drawn(drawMagnifier), 13, 13);
        case Cursor::Arrow:
            break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace rt::qt
