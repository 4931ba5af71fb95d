// Loading and drawing an image control's picture.
#include "platform/qt/image_control.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/page_image.h"

// The pictures are compiled into this static library; a program keeps them only when its code
// registers them (outside any namespace, as Qt's macro requires).
static bool registerPictures() {
    Q_INIT_RESOURCE(images);
    return true;
}

namespace rt::qt {

namespace {

// The pictures a description names are the program's own resources, under their names
// (platform/qt/resources): nothing is read from the current directory for them.
const QString kPictures = QStringLiteral(":/images/");

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QScrollArea(parent), m_canvas(new QWidget) {
    [[maybe_unused]] static const bool registered = registerPictures();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // a picture takes no keys, as a label does
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_canvas->installEventFilter(this);
    setWidget(m_canvas);
}

void ImageControl::load(const QString& name) {
    m_name = name;
    m_pixmap = QPixmap();
    m_page.reset();
    if (!name.isEmpty()) {
        const QString resource = kPictures + name;
        if (QFile::exists(resource))
            m_pixmap.load(resource);
        else if (!m_pixmap.load(name))
            m_page = loadPageImage(name);
    }
    setShownSize(m_shown);
}

bool ImageControl::isPictureArea(const QWidget* widget) const {
    return widget == viewport() || viewport()->isAncestorOf(widget);
}

QSize ImageControl::naturalSize() const {
    if (m_page) {
        const QRect bounds = m_page->boundingRect();
        return QSize(qRound(bounds.width() * double(logicalDpiX()) / m_page->logicalDpiX()),
                     qRound(bounds.height() * double(logicalDpiY()) / m_page->logicalDpiY()));
    }
    return m_pixmap.isNull() ? QSize() : m_pixmap.size();
}

void ImageControl::setShownSize(QSize size) {
    m_shown = size;
    setWidgetResizable(size.isEmpty());
    if (!size.isEmpty()) m_canvas->resize(size);
    m_canvas->update();
}

QSize ImageControl::shownSize() const {
    return m_canvas->size();
}

void ImageControl::setScrollBars(bool horizontal, bool vertical) {
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ImageControl::setBackground(const QColor& colour) {
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, colour);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas && event->type() == QEvent::Paint) {
        paintCanvas();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// A page is white paper under its drawing; its picture is scaled from its natural size to the
// canvas.
void ImageControl::paintCanvas() {
    QPainter painter(m_canvas);
    const QRect area = m_canvas->rect();
    if (!m_pixmap.isNull()) {
        painter.drawPixmap(area, m_pixmap);
        return;
    }
    const QSize natural = naturalSize();
    if (!m_page || natural.isEmpty()) return;
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(area.width()) / natural.width(), double(area.height()) / natural.height());
    painter.drawPicture(0, 0, *m_page);
}

}  // namespace rt::qt
