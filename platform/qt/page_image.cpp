// Drawing report pages into QPictures and reading them back.
#include "platform/qt/page_image.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTextLayout>

#include "platform/qt/font_style.h"
#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

constexpr double kThousandthsPerInch = 1000.0;
// Rules and box outlines: a hundredth of an inch, about a pixel on the screen.
constexpr double kRuleWidth = 10.0;

// The mark's font at its size on paper. The painter draws in thousandths of an inch, so the
// point size is scaled from the picture's resolution to that unit.
QFont pageFont(const Font& font, const QPaintDevice& picture) {
    QFont resolved = resolveFont(font, QApplication::font());
    const double points = font.points > 0 ? font.points : resolved.pointSizeF();
    resolved.setPointSizeF(points * kThousandthsPerInch / picture.logicalDpiY());
    return resolved;
}

Qt::Alignment horizontalAlignment(Align align) {
    switch (align) {
        case Align::Centred:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

QRect rectOf(const PageMark& mark) {
    return QRect(mark.rect.x, mark.rect.y, mark.rect.width, mark.rect.height);
}

// Lays the memo out at word breaks and draws the lines that fit the rect's height whole; the
// first line is drawn even when it does not fit.
void drawMemo(QPainter& painter, const PageMark& mark, const QPaintDevice& picture) {
    const QRect rect = rectOf(mark);
    QTextLayout layout(fromWindows1252(mark.text), painter.font(),
                       const_cast<QPaintDevice*>(&picture));
    QTextOption option(horizontalAlignment(mark.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i > 0 && line.y() + line.height() > rect.height()) break;
        line.draw(&painter, rect.topLeft());
    }
}

void drawMark(QPainter& painter, const PageMark& mark, const QPaintDevice& picture) {
    const QRect rect = rectOf(mark);
    switch (mark.kind) {
        case MarkKind::Text:
        case MarkKind::Memo: {
            painter.save();
            painter.setFont(pageFont(mark.font, picture));
            painter.setPen(mark.font.colour ? toColor(*mark.font.colour) : QColor(Qt::black));
            painter.setClipRect(rect);
            if (mark.kind == MarkKind::Text)
                painter.drawText(
                    rect, horizontalAlignment(mark.align) | Qt::AlignTop | Qt::TextSingleLine,
                    fromWindows1252(mark.text));
            else
                drawMemo(painter, mark, picture);
            painter.restore();
            break;
        }
        case MarkKind::Line:
            painter.drawLine(rect.topLeft(), rect.topLeft() + QPoint(rect.width(), rect.height()));
            break;
        case MarkKind::Box:
            painter.drawRect(rect);
            break;
    }
}

}  // namespace

QByteArray drawPageImage(const PageDrawing& page) {
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.scale(picture.logicalDpiX() / kThousandthsPerInch,
                      picture.logicalDpiY() / kThousandthsPerInch);
        QPen pen(Qt::black);
        pen.setWidthF(kRuleWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const PageMark& mark : page.marks)
            drawMark(painter, mark, picture);
        // Set while painting: the picture keeps the bounding rect it had when painting ended.
        picture.setBoundingRect(
            QRect(0, 0, qRound(page.width * picture.logicalDpiX() / kThousandthsPerInch),
                  qRound(page.height * picture.logicalDpiY() / kThousandthsPerInch)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer);
    return bytes;
}

std::optional<QPicture> loadPageImage(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QPicture picture;
    if (!picture.load(&file) || picture.isNull()) return std::nullopt;
    return picture;
}

}  // namespace rt::qt
