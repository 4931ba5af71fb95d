// ImageControl: the widget of an image control. It shows the picture its text names: one of
// the program's resources (by the name a description gives it), a picture file, or a page
// image file. The picture is fitted to the control, or drawn at a chosen size and scrolled
// by the control's scroll bars when larger. A name that cannot be read shows nothing.
//
// Invariant: at most one of the pixmap and the page is loaded; naturalSize() is empty while
// neither is.
#pragma once

#include <QPicture>
#include <QPixmap>
#include <QScrollArea>
#include <optional>

namespace rt::qt {

class ImageControl : public QScrollArea {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent);

    void load(const QString& name);
    const QString& name() const noexcept { return m_name; }
    const QPixmap& pixmap() const noexcept { return m_pixmap; }
    bool showsPage() const noexcept { return m_page.has_value(); }
    // Whether the widget is the picture or the space around it, not a scroll bar.
    bool isPictureArea(const QWidget* widget) const;

    // The loaded picture's size in pixels at the screen's resolution.
    QSize naturalSize() const;
    // The size the picture is drawn at; an empty size fits it to the control.
    void setShownSize(QSize size);
    // The size the picture is drawn at now.
    QSize shownSize() const;
    void setScrollBars(bool horizontal, bool vertical);
    // The colour around the picture where it does not fill the control.
    void setBackground(const QColor& colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintCanvas();

    QWidget* m_canvas;
    QString m_name;
    QPixmap m_pixmap;
    std::optional<QPicture> m_page;
    QSize m_shown;  // empty: fitted to the control
};

}  // namespace rt::qt
