// Drawing report pages into QPictures and reading them back.
#include "platform/qt/page_image.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include "platform/qt/font_style.h"
#include "platform/qt/page_text.h"
#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

constexpr double kThousandthsPerInch = 1000.0;
// Rules and box outlines: a hundredth of an inch, about a pixel on the screen.
constexpr double kRuleWidth = 10.0;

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

// Draws the text's lines one below the other, a line height apart, each on one line cut at the
// rect's right edge, as many as the rect's height holds and at least the first.
void drawLines(QPainter& painter, const PageMark& mark) {
    const QRect rect = rectOf(mark);
    const int height = pageLineHeight(mark.font);
    const QStringList lines = fromWindows1252(mark.text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && (i + 1) * height > rect.height()) break;
        painter.drawText(QRect(rect.x(), rect.y() + i * height, rect.width(), height),
                         horizontalAlignment(mark.align) | Qt::AlignTop | Qt::TextSingleLine,
                         lines[i]);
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
            drawLines(painter, mark);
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
