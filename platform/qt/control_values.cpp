// Moving values between variables' text and the widgets of controls.
#include "platform/qt/control_values.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <charconv>

#include "platform/qt/image_control.h"
#include "platform/qt/input_validator.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

// Reads the leading whole number and ignores what follows: "  12" gives 12 and "7.5" gives 7.
// Empty text, text without a number, a leading plus sign and a number too large for an int all
// give 0, because from_chars then leaves the value untouched.
int numberOf(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && *begin == ' ')
        ++begin;
    int value = 0;
    std::from_chars(begin, end, value);
    return value;
}

}  // namespace

// The widget's class, not the control's kind, picks the branch. Buttons, group boxes and menu
// items that are not check items match none of the casts and get the value as their caption.
void showValue(QtControl& c, const std::string& value) {
    // The validator is muted while the program itself changes the text. Each path must reach the
    // end, where it is unmuted, so no branch may return early.
    if (c.validator) c.validator->setMuted(true);
    QWidget* w = c.widget;
    if (auto* entry = qobject_cast<QLineEdit*>(w)) {
        entry->setText(c.picture.show(value));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setPlainText(fromWindows1252(value));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        QString shown = c.picture.show(value);
        // Splitting on an empty separator gives each character plus an empty string at both ends,
        // so "AB" is joined as "\nA\nB\n"; trimming leaves "A" above "B".
        if (c.description.vertical)
            shown = QStringList(shown.split(QString())).join('\n').trimmed();
        label->setText(shown);
    } else if (auto* image = qobject_cast<ImageControl*>(w)) {
        image->load(fromWindows1252(value));
    } else if (auto* list = dynamic_cast<ListControl*>(w)) {
        list->setSelectedLine(numberOf(value));
    } else if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        // Values number the tabs from 1 and Qt from 0, so "2" selects index 1. An empty value
        // gives -1, which the tab widget ignores.
        sheet->setCurrentIndex(numberOf(value) - 1);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setValue(numberOf(value));
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        bar->setValue(numberOf(value));
    } else if (c.action && c.description.check) {
        c.action->setChecked(numberOf(value) != 0);
    } else {
        setCaption(c, fromWindows1252(value));
    }
    // Cleared after the widget has changed, so a mark set in response to that change does not
    // remain.
    c.dirty = false;
    if (c.validator) c.validator->setMuted(false);
}

// The text is set as it stands, without the control's picture, and neither the validator nor the
// dirty mark is touched. Lists, sheets, spins and progress bars have no branch here.
void setCaption(QtControl& c, const QString& text) {
    QWidget* w = c.widget;
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* image = qobject_cast<ImageControl*>(w))
        image->load(text);
    else if (auto* button = qobject_cast<QPushButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
    else if (auto* entry = qobject_cast<QLineEdit*>(w))
        entry->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        edit->setPlainText(text);
    else if (c.action)
        c.action->setText(text);
}

// Mirrors showValue's numbering, so a sheet's index 1 comes back as "2". Entries and strings give
// their formatted text, and a vertical string keeps the line breaks put between its characters.
QString controlText(const QtControl& c) {
    QWidget* w = c.widget;
    if (auto* entry = qobject_cast<QLineEdit*>(w)) return entry->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return text->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* image = qobject_cast<ImageControl*>(w)) return image->name();
    if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    if (auto* list = dynamic_cast<ListControl*>(w)) return QString::number(list->selectedLine());
    if (auto* sheet = qobject_cast<QTabWidget*>(w))
        return QString::number(sheet->currentIndex() + 1);
    if (auto* spin = qobject_cast<QSpinBox*>(w)) return QString::number(spin->value());
    if (auto* bar = qobject_cast<QProgressBar*>(w)) return QString::number(bar->value());
    // Tested before the plain action, or a check item would return its caption instead of its
    // state.
    if (c.action && c.description.check) return c.action->isChecked() ? "1" : "0";
    if (c.action) return c.action->text();
    // Reached without a menu action when there is no widget or the widget matches no cast, such as
    // a frame or an unboxed group.
    return fromWindows1252(c.description.text);
}

}  // namespace rt::qt
