// Making and placing the widgets of controls.
#include "platform/qt/control_builder.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "platform/qt/built_in_icons.h"
#include "platform/qt/font_style.h"
#include "platform/qt/image_control.h"
#include "platform/qt/list_control.h"
#include "platform/qt/memo_edit.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/spin_control.h"

namespace rt::qt {

namespace {

// Left leaves the switch for the last return, which also covers a value outside the enumeration.
Qt::Alignment alignmentOf(Align align) {
    switch (align) {
        case Align::Centred:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// QFrame takes shape and shadow as one integer, so callers pass one of each.
QFrame* frame(QWidget* parent, int shape, int shadow) {
    auto* built = new QFrame(parent);
    built->setFrameStyle(shape | shadow);
    return built;
}

// Pixels of an icon on a button, at the least.
constexpr int kSmallestIcon = 8;

// Characters an entry without a width in its picture is sized for.
constexpr int kDefaultEntryChars = 20;

}  // namespace

// The order matters: styleWidget sets the font before place() measures the widget, and place()
// sets the geometry before the icon is sized from it.
QWidget* ControlBuilder::build(const QtControl& control, QWidget* parent) const {
    QWidget* widget = create(control, parent);
    if (!widget) return nullptr;
    styleWidget(*widget, control.description, m_font, m_described);
    if (!control.description.tooltip.empty()) {
        widget->setToolTip(fromWindows1252(control.description.tooltip));
        // A button that shows only an icon is named by its tooltip for screen readers.
        if (control.description.kind == ControlKind::Button && control.description.text.empty())
            widget->setAccessibleName(widget->toolTip());
    }
    // Tab passes over the control, but a click still gives it the focus.
    if (control.description.skip) widget->setFocusPolicy(Qt::ClickFocus);
    // Arrow counts as no choice, so an entry keeps the text cursor Qt gives it.
    if (control.description.cursor != Cursor::Arrow)
        widget->setCursor(cursorOf(control.description.cursor));
    // styleWidget sets the palette of the scroll area only; the space around the picture belongs
    // to its viewport, which needs its own colour.
    if (auto* image = qobject_cast<ImageControl*>(widget); image && control.description.background)
        image->setBackground(toColor(*control.description.background));
    place(*widget, control);
    if (auto* button = qobject_cast<QPushButton*>(widget); button && !button->icon().isNull()) {
        // The icon is a square 6 pixels smaller than the button's shorter side: a 40 by 25 button
        // gets 19, and a 12 by 12 one gets 8 instead of 6.
        const int side = std::max(kSmallestIcon, std::min(button->width(), button->height()) - 6);
        button->setIconSize(QSize(side, side));
    }
    return widget;
}

// Each widget is made as a child of `parent`, which then owns and deletes it. Geometry, tooltip
// and general styling are left to build().
QWidget* ControlBuilder::create(const QtControl& control, QWidget* parent) const {
    const ControlDescription& d = control.description;
    const QString text = fromWindows1252(d.text);
    switch (d.kind) {
        case ControlKind::Prompt:
        case ControlKind::String: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(alignmentOf(d.align));
            return label;
        }
        case ControlKind::Entry: {
            auto* entry = new QLineEdit(parent);
            entry->setReadOnly(d.readOnly);
            if (d.password) {
                entry->setEchoMode(QLineEdit::Password);
                // The style sheet property takes a character code; 42 is the asterisk, shown in
                // place of the style's own mask character.
                entry->setStyleSheet("lineedit-password-character: 42");
            }
            return entry;
        }
        case ControlKind::Text: {
            auto* edit = new MemoEdit(d.size, parent);
            edit->setReadOnly(d.readOnly);
            return edit;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            if (!d.icon.empty()) {
                // The icon replaces the caption instead of standing beside it.
                button->setText({});
                button->setIcon(builtInIcon(d.icon));
            }
            // Qt makes buttons in a dialog auto-default, so one with the focus would take over
            // Enter; only the described default button may have it.
            button->setAutoDefault(false);
            button->setDefault(d.isDefault);
            return button;
        }
        case ControlKind::List: {
            auto* list = new ListControl(m_units, d.pageLoaded, parent);
            // build() sets the same font again through styleWidget; it is set here too so that it
            // is already in force when setFormat runs.
            list->setFont(resolveFont(d.font, m_font));
            list->setFormat(d.format);
            return list;
        }
        case ControlKind::Sheet:
            return new QTabWidget(parent);
        case ControlKind::Group:
            // An unboxed group is a bare container: its text is not shown, and setCaption finds no
            // title to set on it.
            return d.boxed ? new QGroupBox(text, parent) : new QWidget(parent);
        case ControlKind::Spin: {
            auto* spin = new SpinControl(control.picture.displayWidth(), parent);
            spin->setRange(d.low, d.high);
            spin->setSingleStep(d.step);
            return spin;
        }
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(parent);
            // QProgressBar ignores a value outside its range, so a shown value of 120 leaves the
            // bar where it was.
            bar->setRange(0, 100);
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::Image: {
            auto* image = new ImageControl(parent);
            image->setScrollBars(d.horizontalScroll, d.verticalScroll);
            // A bound image stays empty here, since its text is not taken as a picture name;
            // showValue loads the picture from the value it is given.
            if (!d.bound()) image->load(text);
            return image;
        }
        case ControlKind::Panel:
            return frame(parent, QFrame::Panel, QFrame::Raised);
        case ControlKind::ToolBar:
            return frame(parent, QFrame::StyledPanel, QFrame::Plain);
        case ControlKind::Box: {
            QFrame* box = frame(parent, QFrame::Box, QFrame::Plain);
            QPalette palette = box->palette();
            // A plain frame is drawn in the WindowText colour. styleWidget runs later and replaces
            // the black when the control or the window describes a font colour.
            palette.setColor(QPalette::WindowText, Qt::black);
            box->setPalette(palette);
            return box;
        }
        case ControlKind::Line:
            // The longer side gives the direction: 100 by 0 is horizontal, 0 by 50 vertical, and
            // equal sides count as horizontal.
            return frame(parent, d.width >= d.height ? QFrame::HLine : QFrame::VLine,
                         QFrame::Plain);
        case ControlKind::MenuBar:
        case ControlKind::Menu:
        case ControlKind::MenuItem:
        case ControlKind::Tab:
        case ControlKind::PageHeader:
        case ControlKind::Detail:
        case ControlKind::PageFooter:
            break;
    }
    return nullptr;
}

void ControlBuilder::place(QWidget& widget, const QtControl& control) const {
    const ControlDescription& d = control.description;
    // A negative width or height is converted as 0; a side equal to kSized is replaced below by a
    // measured one.
    QRect rect = m_units.toPixels({d.x, d.y, std::max(d.width, 0), std::max(d.height, 0)});
    // The hint depends on the widget's font and text, so both must be set before this call.
    const QSize natural = widget.sizeHint();
    if (d.width == kSized) {
        if (d.kind == ControlKind::Entry) {
            // A line edit's own width is 17 'x' plus its frame and margins; keep those.
            const int chars = control.picture.displayWidth();
            const QFontMetrics metrics(widget.font());
            const int margins = natural.width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
            // With an 'x' 7 pixels wide and a natural width of 133, the margins are 133 - 119 =
            // 14; ten characters averaging 6 pixels then give 60 + 14 = 74. A picture without a
            // width counts as 20 characters and gives 134.
            rect.setWidth(metrics.averageCharWidth() * (chars > 0 ? chars : kDefaultEntryChars) +
                          margins);
        } else {
            rect.setWidth(natural.width());
        }
    }
    if (d.height == kSized) rect.setHeight(natural.height());
    widget.setGeometry(rect);
}

}  // namespace rt::qt
